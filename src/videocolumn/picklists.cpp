/*
 * Shows a popup list of event kinds at a field's caret and turns the user's choice into an
 * insertion into that field. openfor records the window, the field and its caret, then places and
 * shows the list. Key presses on the list reach popmenu_KeyDown through the event filter, and a
 * double click is sent there as Return. Return hands the chosen tag to the subclass's insert on a
 * field whose caret has been put back. Escape, or any hide not caused by Return, gives up, and
 * focus goes back to the field. rightpopwin and leftpopwin differ only in their rows and in the
 * insertion routine they call.
 */
#include "videocolumn/picklists.h"

#include "platform/keyboard.h"
#include "platform/screenfit.h"
#include "platform/undostep.h"
#include "textcontrol/vovurudirinsert.h"
#include "videocolumn/leftfield.h"
#include "videocolumn/leftinsertion.h"

#include <QKeyEvent>
#include <QListWidget>

namespace {

// These are the one-character codes popmenu_KeyDown compares against the first character of the
// key it is given; any other code falls through to the list's own handling.
enum KeyCode : char16_t { Enter = 3, Return = 13, Escape = 27, Up = 30, Down = 31 };

} // namespace

eventpicklist::eventpicklist(const QString &title, QSize size, std::initializer_list<Row> rows)
    // A popup keeps the keyboard while it shows and closes on a click
    // elsewhere, which counts as giving up.
    : QWidget(nullptr, Qt::Popup)
{
    setWindowTitle(title);
    setFixedSize(size);
    // The list fills the whole fixed-size popup, and both scroll bars are off, so the size each
    // subclass passes in decides how much of its rows can be seen.
    m_list = new QListWidget(this);
    m_list->setGeometry(0, 0, size.width(), size.height());
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = m_list->font();
    font.setPixelSize(12);
    m_list->setFont(font);
    for (const Row &row : rows) {
        // The shown text and the type word ride on the same item, the word under Qt::UserRole,
        // where popmenu_KeyDown reads it back for the chosen row.
        auto *item = new QListWidgetItem(QString::fromLatin1(row.text), m_list);
        item->setData(Qt::UserRole, QString::fromLatin1(row.tag));
    }
    // Row 0 is current only when the list is built; openfor does not reset it, so a later opening
    // starts on whichever row was current when the list last closed.
    m_list->setCurrentRow(0);
    // Filtering the list's own key presses lets popmenu_KeyDown see each key before QListWidget
    // moves the current row.
    m_list->installEventFilter(this);
    // A double click chooses the row as Return does.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_list->setCurrentItem(item);
        popmenu_KeyDown(QString(QChar(Return)));
    });
}

void eventpicklist::openfor(QWidget *window, VovuRudir *field, QPoint screenposition)
{
    parentwin = window;
    m_target = field;
    // The caret is captured here so placedtarget can restore it when Return comes, even if the
    // field's selection moved while the list was open.
    m_caret = field->SelStart();
    // Cleared so that the hide ending this opening is judged afresh by hideEvent.
    m_chosen = false;
    // Near the screen's foot the list opens above the caret: its keys must
    // never move among rows that cannot be seen.
    move(ScreenFit::atCaret(screenposition, size(), ScreenFit::availableAt(screenposition)));
    show();
    raise();
    activateWindow();
    m_list->setFocus(Qt::PopupFocusReason);
}

VovuRudir *eventpicklist::target() const
{
    // Both members are QPointers, so a deleted window or field reads as null; a field whose window
    // has gone is treated as gone too.
    return parentwin ? m_target.data() : nullptr;
}

VovuRudir *eventpicklist::placedtarget() const
{
    VovuRudir *field = target();
    if (field) {
        // Any selection collapses to the remembered caret, so the insertion goes at that point and
        // does not replace selected text.
        field->setSelStart(m_caret);
        field->setSelLength(0);
    }
    return field;
}

bool eventpicklist::popmenu_KeyDown(const QString &key)
{
    const char16_t code = key.isEmpty() ? 0 : key.at(0).unicode();
    QListWidgetItem *selected = m_list->currentItem();
    // A current item that is not selected counts as no choice, so Return then gives up instead of
    // inserting.
    if (selected && !selected->isSelected())
        selected = nullptr;
    const QString tag = selected ? selected->data(Qt::UserRole).toString() : QString();
    const int last = m_list->count() - 1;
    switch (code) {
    case Return:
        // A list with no row selected has nothing to choose: give up.
        if (!selected) {
            giveup();
            return true;
        }
        m_chosen = true;
        // The CANCEL row, matched in any case, or a field that has gone, inserts nothing and does
        // not refocus. Because m_chosen is already set, the hide below still counts as a choice
        // and hideEvent does not refocus either.
        if (tag.compare(QLatin1String("CANCEL"), Qt::CaseInsensitive) != 0 && placedtarget()) {
            insert(tag);
            refocus();
        }
        hide();
        return true;
    case Enter:
        return true; // only Return chooses
    case Escape:
        giveup();
        return true;
    case Up:
        // Up on the first row, or with no current row, wraps to the last row and consumes the key.
        // Otherwise false lets the list step up by itself. For the three-row left list, last is 2.
        if (m_list->currentRow() <= 0) {
            m_list->setCurrentRow(last);
            return true;
        }
        return false;
    case Down:
        // Down from the last row, or with no current row, wraps to row 0; otherwise the list steps
        // down by itself.
        if (m_list->currentRow() >= last || m_list->currentRow() < 0) {
            m_list->setCurrentRow(0);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool eventpicklist::eventFilter(QObject *watched, QEvent *event)
{
    // Returning the handler's result means a consumed key never reaches the list widget.
    if (watched == m_list && event->type() == QEvent::KeyPress)
        return popmenu_KeyDown(Keyboard::keycode(static_cast<QKeyEvent *>(event)));
    return QWidget::eventFilter(watched, event);
}

// A popup also hides when the user clicks elsewhere; that gives up too.
void eventpicklist::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // m_chosen still false means nothing in this class started the hide, as when the popup closes
    // on a click elsewhere. That is treated as giving up and only returns the focus.
    if (!m_chosen) {
        m_chosen = true;
        refocus();
    }
}

void eventpicklist::giveup()
{
    // This is set before hide, so hideEvent, which runs during hide, does not refocus a second
    // time.
    m_chosen = true;
    hide();
    refocus();
}

void eventpicklist::refocus()
{
    if (QWidget *field = target()) {
        field->activateWindow();
        field->setFocus(Qt::OtherFocusReason);
    }
}

// ---------------------------------------------------------------------------

rightpopwin::rightpopwin()
    : eventpicklist(QStringLiteral("rightpopup"), QSize(107, 148),
                    {{"CANCEL....", "CANCEL"},
                     {"Anchor", "ANCHOR"},
                     {"V/O", "V/O"},
                     {"SOT", "SOT"},
                     {"Package", "PKG"},
                     {"Font", "FONT"},
                     {"Graphic", "BOX"},
                     {"Remote", "REMOTE"},
                     {"DVE", "DVE"}})
{
}

rightpopwin &rightpopwin::instance()
{
    // The list is created on first use and never deleted, so its current row, target and window
    // carry over between openings.
    static rightpopwin *list = new rightpopwin;
    return *list;
}

void rightpopwin::open(QWidget *window, VovuRudir *field, QPoint screenposition)
{
    openfor(window, field, screenposition);
}

void rightpopwin::insert(const QString &tag)
{
    // insert is reached only after placedtarget returned a field, so column is not null here.
    VovuRudir *column = target();
    const UndoStep step(column->document()); // one Undo takes the event out
    scriptglobals::doinsertr(parentwin, tag, column, QString());
}

// ---------------------------------------------------------------------------

leftpopwin::leftpopwin()
    : eventpicklist(QStringLiteral("Insert Event"), QSize(107, 132),
                    {{"CANCEL....", "CANCEL"}, {"Font", "FONT"}, {"Graphic", "BOX"}})
{
}

leftpopwin &leftpopwin::instance()
{
    static leftpopwin *list = new leftpopwin;
    return *list;
}

leftfield *leftpopwin::parentfield() const
{
    // The cast relies on open being the only way this list gets a target, and open takes only a
    // leftfield.
    return static_cast<leftfield *>(target());
}

void leftpopwin::open(QWidget *window, leftfield *field, QPoint screenposition)
{
    openfor(window, field, screenposition);
}

void leftpopwin::insert(const QString &tag)
{
    // doinsertl itself chooses the place after the tag's main event and ignores a read-only field.
    // No UndoStep is opened here, because the field's applyedit turns the change into one step of
    // the tag's record.
    scriptglobals::doinsertl(parentwin, tag, parentfield(), QString());
}
