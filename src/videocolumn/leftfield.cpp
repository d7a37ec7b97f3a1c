#include "videocolumn/leftfield.h"

#include "foundation/scriptglobals.h"
#include "platform/debuglog.h"
#include "platform/dialogs.h"
#include "platform/undostep.h"
#include "platform/xmldom.h"
#include "script/eventboxes.h"
#include "script/recordedits.h"
#include "script/scriptformat.h"
#include "script/scriptwriter.h"
#include "script/textsurface.h"
#include "script/xmlhelpers.h"
#include "textcontrol/vovurudirinsert.h"
#include "videocolumn/leftinsertion.h"
#include "videocolumn/picklists.h"
#include "windowing/menubar1.h"
#include "windowing/menuhandlers.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <QAbstractTextDocumentLayout>
#include <QScopeGuard>
#include <QtMath>

namespace {

// Where the change from one text to the other ends in the second: after an
// undo, where the undone text stood; after a redo, after the redone text.
// Where the texts leave it open (a letter typed beside the same letter), the
// change is taken to end at the caret in the first text, where typing and
// redo leave it.
int changeend(const QString &before, const QString &after, int caret)
{
    const qsizetype shorter = qMin(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    if (prefix == before.size() && prefix == after.size())
        return caret;
    qsizetype suffix = 0;
    while (suffix < shorter &&
           before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    qsizetype start = prefix;
    if (shorter - suffix < prefix) {
        const qsizetype removed = qMax<qsizetype>(0, before.size() - after.size());
        start = qBound(shorter - suffix, caret - removed, prefix);
    }
    return int(after.size() - qMin(suffix, shorter - start));
}

} // namespace

leftfield::leftfield(QWidget *parent)
    : VovuRudir(parent), eventboxpicture([this](const QString &record, int width) {
          QImage picture;
          scriptglobals::buildpicture(picture, width, record, nullptr, 0, 0, currentView());
          return picture;
      })
{
    MenuHandlers::instance().SetEnabler(this, [this] { EnableMenuItems(); });
    // Its edits are the script's: the script's history is the one undone.
    setUndoRedoEnabled(false);
    // A box is as wide as the field less 5 pixels, so with the text's margin
    // on both sides it is a pixel wider than the field: laid out a pixel
    // wider, under the field's edge, the text never scrolls sideways when
    // the caret stands after such a box.
    setViewportMargins(0, 0, -1, 0);
}

ViewType leftfield::currentView() const
{
    return windowView();
}

void leftfield::Open()
{
    // A window's field has the window's font, given when it was made: the
    // defaults may have changed since the window opened.
    if (!parentwin) {
        setTextFont(scriptglobals::deffont, scriptglobals::deffontsize);
    }
    scriptglobals::shortreset(*this);
}

void leftfield::GotFocus()
{
    scriptglobals::consoleit(4, QStringLiteral("Left Got Focus"));
    if (!parentwin)
        return;
    emit focusgained(this);
    scriptglobals::shortreset(*this);
}

void leftfield::LostFocus()
{
    scriptglobals::consoleit(4, QStringLiteral("Left Lost Focus"));
    setclickedbox({});
    if (!parentwin)
        return;
    emit focuslost(this);
}

void leftfield::TextChange(int, int)
{
    if (!isrendering && !m_applying)
        store(ScriptDocument::RecordEdit::Typing);
}

bool leftfield::KeyDown(const QString &key)
{
    if (key != QChar(3))
        return false;
    leftpopwin::instance().open(parentwin, this, mapToGlobal(CharPosToXY(SelStart())));
    return true;
}

void leftfield::keyPressEvent(QKeyEvent *event)
{
    const VovuRudirObject box = m_clickedbox;
    const bool removes = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (!box.isNull() && box.Offset() >= 0 && removes && !isReadOnly()) {
        setclickedbox({});
        const int at = box.Offset();
        applyedit([&] {
            QTextCursor cursor = scriptDocument()->RangeCursor(at, 1);
            cursor.removeSelectedText();
        });
        setSelStart(qMin(at, Length()));
        event->accept();
        return;
    }
    // Modifier keys alone leave the clicked box chosen.
    const bool modifier = event->key() >= Qt::Key_Shift && event->key() <= Qt::Key_ScrollLock;
    if (!modifier)
        setclickedbox({});
    // A key that moves the caret, not a typed one, ends the typing step, so
    // Undo takes back the typing on either side of the move one at a time.
    if (!modifier && event->text().isEmpty())
        endTypingStep();
    VovuRudir::keyPressEvent(event);
}

void leftfield::mousePressEvent(QMouseEvent *event)
{
    setclickedbox({});
    endTypingStep();
    VovuRudir::mousePressEvent(event);
}

void leftfield::endTypingStep()
{
    if (ScriptDocument *script = drawnfrom.document())
        script->endTypingStep();
}

void leftfield::setclickedbox(const VovuRudirObject &box)
{
    if (box == m_clickedbox)
        return;
    m_clickedbox = box;
    viewport()->update();
}

void leftfield::paintEvent(QPaintEvent *event)
{
    VovuRudir::paintEvent(event);
    const int at = m_clickedbox.isNull() ? -1 : m_clickedbox.Offset();
    if (at < 0)
        return;
    // The chosen box wears the selection colour around it.
    QTextCursor cursor(document());
    cursor.setPosition(at);
    const QRect edge = cursorRect(cursor);
    const QSize size = m_clickedbox.Picture().size();
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(
        QRect(QPoint(edge.left(), edge.bottom() + 1 - size.height()), size).adjusted(1, 1, -1, -1));
}

int leftfield::insertionpoint(int position) const
{
    const VovuRudirObject main = FindNextObject(-1);
    const int after = main.isNull() ? 0 : main.Offset() + 1;
    return qBound(after, position, Length());
}

void leftfield::store(ScriptDocument::RecordEdit edit)
{
    // Only what was drawn from a tag's record may be written over it.
    if (renderfailed || !drawn)
        return;
    const VovuRudirObject target = drawnfrom;
    if (target.isNull() || !target.document())
        return;
    const QString record = scriptformat::notesrecord(*scriptDocument());
    // Typed text is shown as it is stored; an inserted or pasted event is
    // drawn as its box by the rebuild that the changed record brings.
    if (edit == ScriptDocument::RecordEdit::Typing)
        origtext = record;
    target.document()->setRecord(target, record, edit);
    if (edit == ScriptDocument::RecordEdit::Step) {
        const int caret = SelStart();
        renderfromparent();
        setSelStart(qMin(caret, Length()));
    }
}

bool leftfield::EnableMenuItems()
{
    MenuBar1 &bar = MenuBar1::instance();
    bar.EditRedo()->setEnabled(CanRedo());
    bar.EditUndo()->setEnabled(CanUndo());
    bar.EditUndo()->setText(QStringLiteral("Undo ") + UndoMessage());
    return true;
}

bool leftfield::ConstructContextualMenu(QMenu *base, int x, int y)
{
    if (openingedit) {
        openingedit = false;
        return false;
    }
    m_menuposition = cursorForPosition(QPoint(x, y)).position();
    base->addAction(QStringLiteral("Font"))->setObjectName(QStringLiteral("Font"));
    base->addAction(QStringLiteral("Graphic"))->setObjectName(QStringLiteral("Box"));
    return true;
}

bool leftfield::ContextualMenuAction(QAction *hitItem)
{
    // The event goes where the menu was asked for, not to an older caret.
    if (m_menuposition >= 0)
        setSelStart(qMin(m_menuposition, Length()));
    scriptglobals::doinsertl(parentwin, hitItem->objectName(), this, QString());
    setFocus(Qt::OtherFocusReason);
    return false;
}

int leftfield::fittedheight() const
{
    return qMin(destinationheight + 30, tallest());
}

void leftfield::sizeme()
{
    if (amrefreshing || isrendering)
        return;
    amrefreshing = true;
    scriptglobals::consoleit(0, QStringLiteral("Destination size") +
                                    QString::number(destinationheight));
    resize(width(), fittedheight());
    amrefreshing = false;
    emit heightchanged(this);
}

void leftfield::puttext(const QString &text)
{
    scriptglobals::puttext(*this, text);
}

void leftfield::putpictstring(const QString &attribute, const QImage &picture)
{
    // The record is set after the object is in the text: only then is the
    // event complete enough to go into the tag's record.
    const auto put = [&] { scriptglobals::putpictstring(*this, attribute, picture); };
    if (isrendering)
        put();
    else
        applyedit(put);
}

void leftfield::renderfromparent()
{
    // Until an edit in progress is in the record, the record is older than
    // what the field shows.
    if (isrendering || m_applying)
        return;
    int caret = SelStart();
    bool rebuilt = false;
    // A dialog's OK changes the record while the dialog has the keyboard:
    // the field the window gives it back to keeps its caret all the same.
    const bool focused = window()->focusWidget() == this;
    if (!parentwgobj.isNull()) {
        const QString record = parentwgobj.Attribute();
        // Two tags may hold the same record: a field given another tag is
        // rebuilt even then, or it would show, and store, the former tag's notes.
        const bool newtag = !drawn || !(parentwgobj == drawnfrom);
        if (newtag || (!record.isEmpty() && (record != origtext || width() != lastrenderwidth ||
                                             currentView() != lastRenderView))) {
            isrendering = true;
            // The field being typed in shows the user where its record
            // changed (by undo, redo, a dialog): the caret goes there.
            const QString shown = focused && !newtag ? Text() : QString();
            rebuild(record);
            rebuilt = true;
            if (focused && !newtag)
                caret = changeend(shown, Text(), caret);
        }
    }
    isrendering = false;
    // The layout pass asks every field in view on every pass: one that is
    // unchanged is left as it is, caret and all.
    if (!rebuilt && (focused || atstart()))
        return;
    setSelStart(focused ? qMin(caret, Length()) : 0);
    ScrollToSelelection();
    ReFresh();
    // The rebuild may have left the caret where it is put back, with no move
    // reported: the view still follows it to the change.
    if (focused)
        emit cursorPositionChanged();
}

bool leftfield::atstart() const
{
    const QTextCursor caret = textCursor();
    return caret.position() == 0 && !caret.hasSelection() && verticalScrollBar()->value() == 0 &&
           horizontalScrollBar()->value() == 0;
}

void leftfield::rebuild(const QString &record)
{
    scriptglobals::consoleit(2, QStringLiteral("Rendering new"));
    setclickedbox({});
    lastrenderwidth = width();
    lastRenderView = currentView();
    const bool sametag = drawn && parentwgobj == drawnfrom;
    drawnfrom = parentwgobj;
    drawn = true;

    // The record is read and its boxes drawn before the field is touched, so
    // a record that fails leaves the field as it was.
    struct Item {
        QString text; // a run's text, or an event record
        QImage picture;
        bool isevent = false;
    };
    QList<Item> items;
    if (!record.isEmpty()) {
        try {
            const XmlNode root = XmlDocument::parse(record).documentElement();
            for (const scriptformat::BodyItem &item : scriptformat::readbody(root)) {
                if (item.kind == scriptformat::BodyItem::Run) {
                    items.append({item.text, QImage(), false});
                } else {
                    const QString event = item.record.toString();
                    items.append({event, eventboxpicture(event, width() - 5), true});
                }
            }
        } catch (const XmlException &e) {
            failed(record, e, sametag);
            return;
        }
    }
    {
        // Laid out once, when it is complete, rather than after every item.
        const UndoStep once(document());
        setText(QString());
        for (const Item &item : std::as_const(items)) {
            if (SelStart() != Length()) // each item leaves the caret after it
                setSelStart(Length());
            scriptglobals::shortreset(*this);
            if (item.isevent)
                putpictstring(item.text, item.picture);
            else
                setSelText(item.text);
            scriptglobals::shortreset(*this);
        }
    }
    renderfailed = false;
    setReadOnly(false);
    ReFresh();
    isrendering = false;
    // Size reports during the rebuild were ignored; take the final content.
    destinationheight = qCeil(document()->documentLayout()->documentSize().height());
    sizeme();
    origtext = record;
}

void leftfield::failed(const QString &record, const XmlException &e, bool sametag)
{
    Dialogs::current().msgBox(QStringLiteral("XML Exception: ") + e.message + QLatin1Char(' ') +
                              QString::number(e.line) + QStringLiteral(" Node: ") + e.node +
                              QStringLiteral(" ALL:") + record);
    // Shown once: the same record of the same tag at the same width is not
    // tried again. Until a rebuild succeeds the field takes no typing, which
    // could not be stored.
    renderfailed = true;
    origtext = record;
    setReadOnly(true);
    if (!sametag) {
        // What it shows belongs to another tag.
        setText(QString());
    }
}

void leftfield::ContentSizeChange(int, int destHeight)
{
    if (isrendering)
        return;
    destinationheight = destHeight;
    DebugLog::write(QStringLiteral("Tarvo Script Destination Height:") +
                    QString::number(destHeight));
    sizeme();
}
