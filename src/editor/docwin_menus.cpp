// The document window's own menu commands: save, print and the thumbnail view.
#include "editor/docwin.h"

#include "editor/columnsplitter.h"
#include "editor/printing.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "foundation/scriptglobals.h"
#include "videocolumn/leftcolumn.h"
#include "windowing/menubar1.h"

#include <QAction>
#include <QLabel>

bool docwin::_menuprint_Action()
{
    // Double line spacing (mode 2); the compact command below prints in single spacing (mode 1).
    // Neither passes a label.
    printme(2, QString());
    return false;
}

bool docwin::_menuprintcomp_Action()
{
    printme(1, QString());
    return false;
}

bool docwin::_menusave_Action()
{
    scriptglobals::savefile(this);
    return false;
}

bool docwin::_MenuSaveas_Action()
{
    scriptglobals::savefileas(this);
    return true;
}

bool docwin::_MenuViewThumbs_Action()
{
    // Flips between the normal and thumbnail views. The menu item's check follows the new view,
    // and the fields are drawn again because each one reads the window's viewtype through its
    // windowView.
    const ViewType view = viewtype == ViewType::Normal ? ViewType::Thumbnails : ViewType::Normal;
    viewtype = view;
    if (QAction *thumbs = MenuBar1::instance().item(QStringLiteral("MenuViewThumbs")))
        thumbs->setChecked(view == ViewType::Thumbnails);
    m_placer->redrawFields();
    return false;
}

void docwin::printme(int mode, const QString &label)
{
    Q_UNUSED(label);
    // The title goes without the unsaved-changes mark, along with the timing line as it stands and
    // the splitter's left position.
    printscript(
        {Title(), timing_dis->text(), WindowSplitter1->Left(), viewtype, WGMain, filepath()}, mode);
}
