// The document window's toolbar: its buttons, their commands, and the
// display mode and size commands of the Options menu.
#include "editor/docwin.h"

#include "editor/editorservices.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "foundation/scriptglobals.h"
#include "platform/undostep.h"
#include "textcontrol/vovurudirinsert.h"
#include "videocolumn/leftfield.h"
#include "videocolumn/leftinsertion.h"
#include "windowing/dwtb.h"
#include "windowing/menubar1.h"
#include "windowing/pictures.h"
#include "windowing/qztb.h"
#include "windowing/toolbarutilities.h"

#include <QCoreApplication>
#include <QHash>
#include <QMenu>
#include <QPixmap>

namespace {

struct ButtonSpec {
    const char *caption;
    int itemid;
    bool leftshow;
    bool rightshow;
    bool windowshow;
    const char *helptag;
    QImage (*icon)();
};

// Buttons 1 to 8 in toolbar order, then Prompt and SpellCheck.
const ButtonSpec eventbuttons[] = {
    {"Anchor", 1, false, true, false, "Anchor is speaking Live on Camera", ianchor},
    {"SOT", 2, false, true, false, "Sound On Tape.... Clip with actuality/sound on it.", isot},
    {"V/O", 3, false, true, false, "Voice Over... Anchor is speaking live over clip.", ivo},
    {"PKG", 4, false, true, false, "Package... Finished self contained recorded story. ", ipackage},
    {"FONT", 5, true, true, false, "Lower third, cg, or other keyed text graphic.", ifont},
    {"Graphic", 6, true, true, false, "Keyed info graphic or fullscreen.", igraphic},
    {"Remote", 7, false, true, false, "Live remote feed.", iremote},
    {"DVE", 8, false, true, false,
     "Digital Video Effect / Squeezeback (usually of remote reporter)", idve},
};
// Prompt and SpellCheck act on the whole window, so they stay usable when
// no column has the focus (as after a dialog has closed).
const ButtonSpec promptbutton = {"Prompt", 10, true, true, true, "Prompt this script", prompticon};
const ButtonSpec spellbutton = {"SpellCheck", 20,   false,
                                true,         true, "Spellcheck the audio protion of your script.",
                                spellingicon};

// A button's icon, made once for every window: made anew, it would be
// converted from its picture again, and Qt's cache of it drawn disabled would
// serve no second window. A missing picture is looked for again next time.
QIcon iconof(const ButtonSpec &spec)
{
    static QHash<QImage (*)(), QIcon> icons;
    if (icons.isEmpty())
        qAddPostRoutine([] { icons.clear(); }); // pixmaps go before the application
    QIcon &icon = icons[spec.icon];
    if (icon.isNull())
        icon = QIcon(QPixmap::fromImage(spec.icon()));
    return icon;
}

void apply(QZTB *button, const ButtonSpec &spec)
{
    button->setText(QLatin1String(spec.caption));
    button->setToolTip(QLatin1String(spec.helptag));
    button->setIcon(iconof(spec));
    button->itemid = spec.itemid;
    button->leftshow = spec.leftshow;
    button->rightshow = spec.rightshow;
    button->windowshow = spec.windowshow;
}

// The words the insertion knows the event buttons by.
QString insertword(int itemid)
{
    switch (itemid) {
    case 1:
        return QStringLiteral("Anchor");
    case 2:
        return QStringLiteral("SOT");
    case 3:
        return QStringLiteral("V/O");
    case 4:
        return QStringLiteral("PKG");
    case 7:
        return QStringLiteral("Remote");
    case 8:
        return QStringLiteral("DVE");
    }
    return QString();
}

} // namespace

void docwin::buildtoolbar()
{
    for (int i = 0; i <= 10; ++i)
        tbactitems.append(new QZTB(mydwtb));
    for (int i = 0; i < 8; ++i)
        apply(tbactitems.at(i), eventbuttons[i]);
    TBSpellCheck = new QZTB(mydwtb);
    apply(TBSpellCheck, spellbutton);
    for (QZTB *item : std::as_const(tbactitems)) {
        if (!item->text().isEmpty())
            mydwtb->addAction(item);
    }
    TBSeparator1 = mydwtb->addSeparator();
    auto *prompt = new QZTB(mydwtb);
    apply(prompt, promptbutton);
    mydwtb->addAction(prompt);
    mydwtb->addAction(TBSpellCheck);
    ToolbarUtilities::HasToolbarButton(this, true);
    if (QAction *toolbarmenu = MenuBar1::instance().item(QStringLiteral("MenuTB")))
        toolbarmenu->setEnabled(true);
}

void docwin::setcolumn(int t)
{
    for (QAction *item : mydwtb->actions()) {
        if (auto *button = qobject_cast<QZTB *>(item)) {
            const bool columnshow = (t == 1 && button->leftshow) || (t == 2 && button->rightshow);
            // With no column focused, the buttons that act on the whole window stay usable.
            button->setEnabled(columnshow || (t == 0 && button->windowshow));
            curcolumn = t;
        } else {
            item->setEnabled(t != 0);
        }
    }
}

void docwin::mydwtb_Action(QAction *item)
{
    scriptglobals::consoleit(3, QStringLiteral("Button Pressed"));
    auto *button = qobject_cast<QZTB *>(item);
    if (!button)
        return;
    switch (button->itemid) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 8: {
        const UndoStep step(WGMain->document()); // one Undo takes the whole event out
        scriptglobals::doinsertr(this, insertword(button->itemid), WGMain, QString());
        break;
    }
    case 5:
    case 6: {
        const bool font = button->itemid == 5;
        if (curcolumn == 2) {
            const UndoStep step(WGMain->document());
            scriptglobals::doinsertr(this, font ? QStringLiteral("Font") : QStringLiteral("BOX"),
                                     WGMain, QString());
        } else if (leftfield *field = mylfields().value(curindex)) {
            scriptglobals::doinsertl(this, font ? QStringLiteral("Font") : QStringLiteral("Box"),
                                     field, QString());
        }
        break;
    }
    case 10:
        editorservices::prompt(scriptglobals::rendertobuffer(this));
        break;
    case 20:
        editorservices::spellcheck(this);
        break;
    default:
        break;
    }
}

bool docwin::mydwtb_ConstructContextualMenu(QMenu *base, int, int)
{
    // "Size" and "Mode" lead to the same choices as the Options menu.
    for (const char *name : {"MenuTBSize", "MenuTBMode"}) {
        const QAction *item = MenuBar1::instance().item(QLatin1String(name));
        if (item && item->menu())
            base->addMenu(item->menu());
    }
    return true;
}

bool docwin::_MenuTBModeIT_Action()
{
    ToolbarUtilities::DisplayMode(mydwtb, 1);
    return false;
}

bool docwin::_MenuTBModeI_Action()
{
    ToolbarUtilities::DisplayMode(mydwtb, 2);
    return false;
}

bool docwin::_MenuTBModeT_Action()
{
    ToolbarUtilities::DisplayMode(mydwtb, 3);
    return false;
}

bool docwin::_MenuTBSizeNorm_Action()
{
    ToolbarUtilities::DisplaySize(mydwtb, 1);
    return false;
}

bool docwin::_MenuTBSizeSmall_Action()
{
    ToolbarUtilities::DisplaySize(mydwtb, 2);
    return false;
}
