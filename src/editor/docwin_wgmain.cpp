// The document window's handlers of the right column's events.
#include "editor/docwin.h"

#include "editor/qzwg.h"
#include "foundation/scriptglobals.h"
#include "platform/debuglog.h"
#include "platform/keyboard.h"
#include "platform/undostep.h"
#include "textcontrol/vovurudirinsert.h"
#include "videocolumn/leftcolumn.h"
#include "videocolumn/picklists.h"
#include "windowing/menubar1.h"

#include <QMenu>

namespace {

// What a window opened with the Option key held starts with: a title line
// and sixteen lines, one of them empty.
const char *const sampletext = "Evening News: Harbour Bridge Reopens\n"
                               "Good evening.\n"
                               "After eighteen months of repairs, the harbour bridge\n"
                               "opened to traffic again this afternoon.\n"
                               "Crews worked through the night to finish the last section,\n"
                               "and the first cars crossed just after four o'clock.\n"
                               "\n"
                               "The city says the new deck will carry twice the load\n"
                               "of the old one and should last fifty years.\n"
                               "Commuters on the east side welcomed the news;\n"
                               "their detour had added up to forty minutes each way.\n"
                               "Our reporter was at the bridge as it opened.\n"
                               "The final cost came in under the budget\n"
                               "set when the work began.\n"
                               "A ceremony for the workers is planned for Saturday.\n"
                               "Traffic is expected to be heavy through the weekend.\n"
                               "That's the news for this hour.";

// The contextual menu's items: the text shown and the word the insertion knows.
const struct {
    const char *text;
    const char *name;
} contextitems[] = {
    {"Anchor", "Anchor"}, {"V/O", "V/O"},     {"SOT", "SOT"},       {"Package", "PKG"},
    {"Font", "Font"},     {"Graphic", "Box"}, {"Remote", "Remote"}, {"DVE", "DVE"},
};

} // namespace

void docwin::WGMain_Open()
{
    // Gives the right column the program's default font and point size, then puts the caret at the
    // start and scrolls to it. With the Option key held, the text is replaced by the sample,
    // left-justified.
    WGMain->Style().Style(-2, 0, QStringLiteral("ftid"), WGFontID(scriptglobals::deffont));
    WGMain->Style().Style(-2, 0, QStringLiteral("ptsz"), scriptglobals::deffontsize);
    WGMain->setSelStart(0);
    WGMain->ScrollToSelelection();
    WGMain->ReFresh();
    if (Keyboard::OptionKey()) {
        WGMain->Style().Style(-2, 0, QStringLiteral("pjst"), QStringLiteral("left"));
        WGMain->setText(QString::fromUtf8(sampletext));
    }
}

void docwin::WGMain_GotFocus()
{
    DebugLog::write(QStringLiteral("wgmain gotfocus"));
    // Enables the buttons marked for the right column, and makes the right column the target of
    // Cut, Copy, Paste, Undo and Redo.
    setcolumn(2);
    curselfield = WGMain;
}

void docwin::WGMain_LostFocus()
{
    // Only the buttons marked for the whole window (Prompt and SpellCheck) stay enabled, and the
    // Edit commands have no target until a field takes the focus again.
    setcolumn(0);
    curselfield = nullptr;
}

void docwin::WGMain_TextChange(int offset, int delta)
{
    // Changes made while the left column is inserting are passed over here. Any other change
    // places the fields again and recounts the words and read time.
    if (!m_placer->doinginsert()) {
        scriptglobals::consoleit(3, QStringLiteral("Text changed %1 %2").arg(offset).arg(delta));
        // Also while a left field has the focus: an undo or redo from it
        // changes the right column too, and the fields must follow.
        m_placer->scanafteredit();
        countwords();
    }
}

bool docwin::WGMain_KeyDown(const QString &key)
{
    // An empty key counts as code 0. Code 3 opens the right column's pop-up at the caret, mapped
    // to screen coordinates, and returns true. Code 9 also returns true with nothing done; every
    // other key returns false.
    const char16_t code = key.isEmpty() ? 0 : key.at(0).unicode();
    if (code == 3) {
        const QPoint caret = WGMain->CharPosToXY(WGMain->SelStart());
        rightpopwin::instance().open(this, WGMain, WGMain->mapToGlobal(caret));
        return true;
    }
    return code == 9;
}

void docwin::WGMain_MouseDownObject(const VovuRudirObject &obj, int, int, int, int)
{
    scriptglobals::consoleit(2, obj.Attribute());
    // Without Shift, the caret moves one past where the selection started and nothing stays
    // selected: a selection starting at 10 becomes an empty one at 11. With Shift, the selection
    // is left as it is.
    if (!Keyboard::ShiftKey()) {
        WGMain->setSelStart(WGMain->SelStart() + 1);
        WGMain->setSelLength(0);
    }
}

void docwin::WGMain_ScrollChange(int, int)
{
    // A scroll brings other tags into view, so the fields are placed again from the start, without
    // a reset.
    doscan(0, false);
    DebugLog::write(QStringLiteral("Scroll changed"));
}

bool docwin::WGMain_EnableMenuItems()
{
    MenuBar1 &bar = MenuBar1::instance();
    // Redo and Undo follow the right column's history, and Undo names its step: "Undo " followed
    // by the column's undo message.
    bar.EditRedo()->setEnabled(WGMain->CanRedo());
    bar.EditUndo()->setEnabled(WGMain->CanUndo());
    bar.EditUndo()->setText(QStringLiteral("Undo ") + WGMain->UndoMessage());
    return true;
}

bool docwin::WGMain_ConstructContextualMenu(QMenu *base, int x, int y)
{
    // The text position under the click is kept for the item's action. Each item carries the
    // insertion word as its object name, so "Package" inserts "PKG" and "Graphic" inserts "Box".
    m_menuposition = WGMain->cursorForPosition(QPoint(x, y)).position();
    for (const auto &item : contextitems) {
        QAction *action = base->addAction(QLatin1String(item.text));
        action->setObjectName(QLatin1String(item.name));
    }
    return true;
}

bool docwin::WGMain_ContextualMenuAction(QAction *hitItem)
{
    // The tag goes where the menu was asked for, not to an older caret.
    if (m_menuposition >= 0)
        WGMain->setSelStart(qMin(m_menuposition, WGMain->Length()));
    {
        // Everything the insertion does becomes one undo step, so a single Undo takes the whole
        // event out.
        const UndoStep step(WGMain->document());
        scriptglobals::doinsertr(this, hitItem->objectName(), WGMain, QString());
    }
    // The menu has closed, and the right column takes the focus back.
    WGMain->setFocus(Qt::OtherFocusReason);
    return false;
}
