#include "textcontrol/vovurudir.h"

#include "platform/dialogs.h"
#include "platform/keyboard.h"
#include "script/textlimits.h"
#include "script/xmlhelpers.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QtMath>

#include <utility>

VovuRudir::VovuRudir(QWidget *parent) : VovuRudir(nullptr, parent) {}

VovuRudir::VovuRudir(ScriptDocument *shown, QWidget *parent)
    : QTextEdit(parent), m_document(shown ? shown : new ScriptDocument(this))
{
    // The control's font is the document's default font (QTextEdit hands a
    // new font on to the document), so a shared document keeps its own.
    const QFont font = m_document->defaultFont();
    setDocument(m_document);
    if (!shown) {
        // As QTextEdit does for a document of its own: no layout at all until
        // the control is shown and has its width.
        m_document->setPageSize(QSize(0, 0));
        m_document->documentLayout()->setPaintDevice(viewport());
    }
    setFont(font);
    setAcceptRichText(false);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);

    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                if (removed != 0 || added != 0) { // Qt also reports empty changes
                    emit contentsEdited(position, removed, added);
                    TextChange(position, added - removed);
                }
            });
    // Reported once an undo step closes, after the layout has taken the
    // step's edits in.
    m_reportedrevision = document()->revision();
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        m_reportedrevision = document()->revision();
        if (std::exchange(m_caretwaiting, false))
            ensureCursorVisible();
    });
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF &size) {
                ContentSizeChange(viewport()->width(), qCeil(size.height()));
            });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const int dy = value - m_lasty;
        m_lasty = value;
        if (!m_holdingview)
            ScrollChange(0, dy);
    });
    // Qt sets the range from the text alone whenever the text or the view
    // changes size; the room past the end is added back each time.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (m_settingroom)
            return;
        m_textmaximum = maximum;
        applyscrollroom();
    });
    connect(verticalScrollBar(), &QScrollBar::sliderPressed, this, &VovuRudir::settlerange);
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, &VovuRudir::applyscrollroom);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const int dx = value - m_lastx;
        m_lastx = value;
        if (!m_holdingview)
            ScrollChange(dx, 0);
    });
}

void VovuRudir::placecaret(const QTextCursor &cursor)
{
    const QTextCursor old = textCursor();
    for (const int position : {old.anchor(), old.position(), cursor.anchor(), cursor.position()}) {
        const QTextBlock block = document()->findBlock(position);
        QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() == 0)
            continue;
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        if (last.textStart() + last.textLength() > block.length() - 1)
            layout->clearLayout();
    }
    if (document()->revision() == m_reportedrevision) {
        setTextCursor(cursor);
        return;
    }
    m_caretwaiting = true;
    holdview([&] { setTextCursor(cursor); });
}

template <typename Step> void VovuRudir::holdview(Step step)
{
    const int x = horizontalScrollBar()->value();
    const int y = verticalScrollBar()->value();
    const bool outer = std::exchange(m_holdingview, true);
    const auto back = qScopeGuard([&] {
        horizontalScrollBar()->setValue(x);
        verticalScrollBar()->setValue(y);
        m_holdingview = outer;
    });
    step();
}

void VovuRudir::followdocumentfont()
{
    setFont(m_document->defaultFont());
}

QString VovuRudir::Text() const
{
    return m_document->Text();
}

void VovuRudir::setText(const QString &text)
{
    SelectAll();
    insertplain(text);
}

void VovuRudir::AppendText(const QString &text)
{
    QTextCursor cursor(document());
    // Inside an edit block a cursor that moves does not look for its place on
    // a line, which would go through the whole of a paragraph grown long by
    // the text appended before.
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    cursor.setCharFormat(textCursor().charFormat());
    m_document->InsertPlain(cursor, text);
    cursor.endEditBlock();
}

int VovuRudir::Length() const
{
    return m_document->Length();
}

QString VovuRudir::SelText() const
{
    return m_document->TextRange(SelStart(), SelLength());
}

void VovuRudir::setSelText(const QString &text)
{
    insertplain(text);
}

int VovuRudir::SelStart() const
{
    return textCursor().selectionStart();
}

void VovuRudir::setSelStart(int position)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(qBound(0, position, Length()));
    placecaret(cursor);
}

int VovuRudir::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void VovuRudir::setSelLength(int length)
{
    placecaret(m_document->RangeCursor(SelStart(), length));
}

void VovuRudir::SelectAll()
{
    selectAll();
}

void VovuRudir::Clear()
{
    QTextCursor cursor = textCursor();
    cursor.removeSelectedText();
    placecaret(cursor);
}

QString VovuRudir::TextFont() const
{
    return m_document->defaultFont().family();
}

void VovuRudir::setTextFont(const QString &name, int pixels)
{
    m_document->setTextFont(name);
    m_document->setTextSize(pixels);
    followdocumentfont();
}

int VovuRudir::TextSize() const
{
    return m_document->defaultFont().pixelSize();
}

VovuRudirStyledText VovuRudir::Style()
{
    return VovuRudirStyledText(this);
}

VovuRudirObject VovuRudir::InsertObject(const QImage &picture)
{
    QTextCursor cursor = textCursor();
    const VovuRudirObject obj = m_document->InsertObject(cursor, picture);
    placecaret(cursor);
    return obj;
}

int VovuRudir::GetObjectCount() const
{
    return m_document->GetObjectCount();
}

VovuRudirObject VovuRudir::GetObject(int index) const
{
    return m_document->GetObject(index);
}

VovuRudirObject VovuRudir::FindNextObject(int position) const
{
    return m_document->FindNextObject(position);
}

QList<VovuRudir::PlacedObject> VovuRudir::ObjectsInOrder() const
{
    return m_document->ObjectsInOrder();
}

VovuRudirObject VovuRudir::ObjectAtOffset(int position) const
{
    return m_document->ObjectAtOffset(position);
}

QPoint VovuRudir::CharPosToXY(int position) const
{
    QTextCursor cursor(document());
    cursor.setPosition(qBound(0, position, Length()));
    return cursorRect(cursor).topLeft() + viewport()->pos();
}

int VovuRudir::CharPosToY(int position) const
{
    position = qBound(0, position, Length());
    const QTextBlock block = document()->findBlock(position);
    // Lays the text out down to the block, as a cursor's rectangle would.
    const qreal blocktop = document()->documentLayout()->blockBoundingRect(block).top();
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    const qreal top = blocktop + (line.isValid() ? line.y() : 0);
    return qRound(top) - verticalScrollBar()->value() + viewport()->y();
}

int VovuRudir::CharPosAtXY(int x, int y) const
{
    return cursorForPosition(QPoint(x, y) - viewport()->pos()).position();
}

int VovuRudir::LineNumAtCharPos(int position) const
{
    const QTextBlock target = document()->findBlock(qBound(0, position, Length()));
    document()->documentLayout()->blockBoundingRect(target); // lays out up to it
    int line = 0;
    for (QTextBlock block = document()->begin(); block != target; block = block.next())
        line += block.layout()->lineCount();
    const QTextLine inblock =
        target.layout()->lineForTextPosition(qBound(0, position, Length()) - target.position());
    return line + (inblock.isValid() ? inblock.lineNumber() : 0);
}

VovuRudirLine VovuRudir::LineRangeAtIndex(int line) const
{
    document()->documentLayout()->blockBoundingRect(document()->lastBlock());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (line >= layout->lineCount()) {
            line -= layout->lineCount();
            continue;
        }
        const QTextLine text = layout->lineAt(line);
        VovuRudirLine range;
        range.StartPos = block.position() + text.textStart();
        range.EndPos = range.StartPos + text.textLength();
        if (line == layout->lineCount() - 1 && block.next().isValid())
            ++range.EndPos; // the paragraph's line end
        return range;
    }
    return {Length(), Length()};
}

bool VovuRudir::CanUndo() const
{
    return (m_history ? m_history.data() : document())->isUndoAvailable();
}

bool VovuRudir::CanRedo() const
{
    return (m_history ? m_history.data() : document())->isRedoAvailable();
}

void VovuRudir::Undo()
{
    if (m_history)
        m_history->undo();
    else
        undo();
}

void VovuRudir::Redo()
{
    if (m_history)
        m_history->redo();
    else
        redo();
}

QString VovuRudir::UndoMessage() const
{
    return QString();
}

bool VovuRudir::CanPaste() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void VovuRudir::Paste()
{
    insertpasted(QGuiApplication::clipboard()->text());
}

bool VovuRudir::MayPaste(const QList<scriptformat::BodyItem> &pasted) const
{
    const QTextCursor selection = textCursor();
    const QString refused = TextLimits::insertRefusal(*m_document, selection.selectionStart(),
                                                      selection.selectionEnd(), pasted);
    if (refused.isEmpty())
        return true;
    Dialogs::Message error;
    error.icon = Dialogs::Icon::Stop;
    error.title = QStringLiteral("Error Reading Clipboard");
    error.message = QStringLiteral("Error: Nothing was pasted: the text is too long.");
    error.explanation = refused + QLatin1Char('.');
    Dialogs::current().messageDialog(error);
    return false;
}

void VovuRudir::ScrollToSelelection()
{
    ensureCursorVisible();
}

void VovuRudir::ReFresh()
{
    viewport()->update();
}

void VovuRudir::setScrollRoom(int pixels)
{
    pixels = qMax(0, pixels);
    if (pixels == m_scrollroom)
        return;
    m_scrollroom = pixels;
    applyscrollroom();
}

void VovuRudir::applyscrollroom()
{
    // A drag keeps the range it started with, whatever room the views on
    // the way ask for.
    if (!verticalScrollBar()->isSliderDown() || m_settlingrange)
        m_roomshown = m_scrollroom;
    if (m_roomshown == 0 && verticalScrollBar()->maximum() == m_textmaximum)
        return;
    m_settingroom = true;
    verticalScrollBar()->setMaximum(m_textmaximum + m_roomshown);
    m_settingroom = false;
}

void VovuRudir::settlerange()
{
    // Until Qt has laid a long text out to its end, the range is its guess
    // from the part laid out so far, and Qt reports the height it reaches
    // later still: the whole text is laid out now, and its height taken.
    const QSize text = document()->documentLayout()->documentSize().toSize();
    m_textmaximum = qMax(0, text.height() - viewport()->height());
    // The room past the end is learnt as the view reaches the end and the
    // window places what stands beside the text there: the view goes there
    // until the range holds, and comes back before anything is drawn.
    QScrollBar *bar = verticalScrollBar();
    const int was = bar->value();
    m_settlingrange = true;
    const auto settled = qScopeGuard([this] { m_settlingrange = false; });
    applyscrollroom();
    showend();
    bar->setValue(was);
}

int VovuRudir::TextHeight() const
{
    return m_textmaximum + viewport()->height();
}

bool VovuRudir::EnableMenuItems()
{
    return false;
}

bool VovuRudir::KeyDown(const QString &)
{
    return false;
}

void VovuRudir::TextChange(int, int) {}

void VovuRudir::ScrollChange(int, int) {}

void VovuRudir::ContentSizeChange(int, int) {}

bool VovuRudir::ConstructContextualMenu(QMenu *, int, int)
{
    return false;
}

bool VovuRudir::ContextualMenuAction(QAction *)
{
    return false;
}

void VovuRudir::MouseDownObject(const VovuRudirObject &, int, int, int, int) {}

void VovuRudir::showEvent(QShowEvent *event)
{
    QTextEdit::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Open();
    }
}

void VovuRudir::changeEvent(QEvent *event)
{
    // QTextEdit hands a new font on to the document, which lays out all the
    // text again: not needed when the document set its font itself.
    if (event->type() == QEvent::FontChange && font() == m_document->defaultFont()) {
        QAbstractScrollArea::changeEvent(event);
        return;
    }
    QTextEdit::changeEvent(event);
}

// A popup menu takes the keyboard only while it is open; the field keeps being
// the target of the Edit commands.
void VovuRudir::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason && !m_focused) {
        m_focused = true;
        GotFocus();
    }
}

void VovuRudir::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && m_focused) {
        m_focused = false;
        LostFocus();
    }
}

void VovuRudir::keyPressEvent(QKeyEvent *event)
{
    // Qt's own handling would undo the control's document, which for a view
    // of a record is not the history the user means.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        if (event->matches(QKeySequence::Undo))
            Undo();
        else
            Redo();
        event->accept();
        return;
    }
    const QString key = Keyboard::keycode(event);
    if (!key.isEmpty() && KeyDown(key)) {
        event->accept();
        return;
    }
    const bool newline = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (newline && (event->modifiers() & Qt::ShiftModifier)) {
        // Shift+Return would put U+2028 into the text; a line end is a line end.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), ushort(event->count()));
        QTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    // Typed text goes in without the characters a script file cannot hold,
    // as pasted text does. Qt types nothing that starts with one.
    if (const QString typed = scriptglobals::striplowascii(event->text());
        !typed.isEmpty() && typed != event->text()) {
        QKeyEvent kept(event->type(), event->key(), event->modifiers(), typed,
                       event->isAutoRepeat(), ushort(event->count()));
        QTextEdit::keyPressEvent(&kept);
        event->setAccepted(kept.isAccepted());
        return;
    }
    QTextEdit::keyPressEvent(event);
    if (event->matches(QKeySequence::MoveToEndOfDocument) ||
        event->matches(QKeySequence::SelectEndOfDocument))
        showend();
    // Qt scrolls only as far as the caret, short of the text's top margin.
    if (event->matches(QKeySequence::MoveToStartOfDocument) ||
        event->matches(QKeySequence::SelectStartOfDocument))
        verticalScrollBar()->setValue(0);
}

void VovuRudir::showend()
{
    // The room after the text holds what belongs to its last lines (the left
    // column's last notes), and each step down may ask for more of it.
    QScrollBar *bar = verticalScrollBar();
    for (int step = 0; step < 16 && bar->value() < bar->maximum(); ++step)
        bar->setValue(bar->maximum());
}

void VovuRudir::inputMethodEvent(QInputMethodEvent *event)
{
    const QString committed = scriptglobals::striplowascii(event->commitString());
    if (committed == event->commitString()) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(committed, event->replacementStart(), event->replacementLength());
    QTextEdit::inputMethodEvent(&kept);
    event->setAccepted(kept.isAccepted());
}

void VovuRudir::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept(); // no paste of the selection clipboard
        return;
    }
    const VovuRudirObject obj = objectat(event->position());
    if (obj.isNull()) {
        // A press inside the selection would start dragging it, and a drag
        // carries no objects: a move would lose them.
        if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier)) {
            // Showing the caret would scroll to where it was, and the press
            // would then be read against the moved text.
            holdview([this] {
                QTextCursor cursor = textCursor();
                cursor.clearSelection();
                placecaret(cursor);
            });
            holdview([&] {
                QTextEdit::mousePressEvent(event);
                // Only a triple click selects on a press: its line.
                keepclickedstretch(event->position());
            });
            return;
        }
        holdview([&] { QTextEdit::mousePressEvent(event); });
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.setPosition(obj.Offset());
    cursor.setPosition(obj.Offset() + 1, QTextCursor::KeepAnchor);
    placecaret(cursor);
    event->accept();
    const QPoint at = event->position().toPoint() + viewport()->pos();
    m_contextualclick = event->button() == Qt::RightButton;
    const auto clickdone = qScopeGuard([this] { m_contextualclick = false; });
    MouseDownObject(obj, at.x(), at.y(), int(event->modifiers()), int(event->timestamp()));
}

void VovuRudir::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !objectat(event->position()).isNull()) {
        mousePressEvent(event);
        return;
    }
    holdview([&] {
        QTextEdit::mouseDoubleClickEvent(event);
        keepclickedstretch(event->position());
    });
}

void VovuRudir::keepclickedstretch(const QPointF &viewportPoint)
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    const int from = cursor.selectionStart();
    int start = from;
    int end = cursor.selectionEnd();
    const int clicked = cursorForPosition(viewportPoint.toPoint()).position();
    const QString words = m_document->TextRange(from, end - from);
    for (int i = 0; i < words.size(); ++i) {
        const int at = from + i;
        if (words.at(i) != QChar::ObjectReplacementCharacter || ObjectAtOffset(at).isNull())
            continue;
        if (at < clicked) {
            start = at + 1;
        } else {
            end = at;
            break;
        }
    }
    // A line of a tag alone keeps nothing but its line end, which a typed
    // key would take away: nothing is selected.
    const QString kept = m_document->TextRange(start, qMax(0, end - start));
    if (!kept.isEmpty() && kept.count(QLatin1Char('\n')) == kept.size())
        end = start;
    if (start == cursor.selectionStart() && end == cursor.selectionEnd())
        return;
    cursor.setPosition(start);
    cursor.setPosition(qMax(start, end), QTextCursor::KeepAnchor);
    placecaret(cursor);
}

void VovuRudir::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(event);
}

void VovuRudir::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    const QPoint at = event->pos();
    if (!ConstructContextualMenu(&menu, at.x(), at.y()) || menu.isEmpty())
        return;
    if (QAction *hit = menu.exec(event->globalPos()))
        ContextualMenuAction(hit);
}

void VovuRudir::dragEnterEvent(QDragEnterEvent *event)
{
    event->ignore();
}

void VovuRudir::dragMoveEvent(QDragMoveEvent *event)
{
    event->ignore();
}

void VovuRudir::dropEvent(QDropEvent *event)
{
    event->ignore();
}

bool VovuRudir::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void VovuRudir::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText())
        insertpasted(source->text());
}

QMimeData *VovuRudir::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    QString words = SelText();
    words.remove(QChar::ObjectReplacementCharacter);
    data->setText(words);
    return data;
}

VovuRudirObject VovuRudir::objectat(const QPointF &viewportPoint) const
{
    const QPointF inDocument =
        viewportPoint + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int hit = document()->documentLayout()->hitTest(inDocument, Qt::ExactHit);
    if (hit < 0)
        return {};
    // The hit is the nearer edge of a character: the object may be on either side.
    for (const int position : {hit, hit - 1}) {
        const VovuRudirObject obj = ObjectAtOffset(position);
        if (obj.isNull())
            continue;
        QTextCursor cursor(document());
        cursor.setPosition(position);
        const QRect edge = cursorRect(cursor);
        const QRectF box(edge.left(), edge.top(), obj.Picture().width(), edge.height());
        if (box.contains(viewportPoint))
            return obj;
    }
    return {};
}

void VovuRudir::insertplain(const QString &text)
{
    QTextCursor cursor = textCursor();
    m_document->InsertPlain(cursor, text);
    placecaret(cursor);
}

void VovuRudir::insertpasted(const QString &text)
{
    scriptformat::BodyItem run;
    run.text = text;
    if (!MayPaste({run}))
        return;
    QTextCursor cursor = textCursor();
    // One edit: undone at once, and laid out only once broken.
    cursor.beginEditBlock();
    const int from = cursor.selectionStart();
    m_document->InsertPlain(cursor, text);
    TextLimits::breakLongParagraphs(*m_document, from, cursor.position());
    cursor.endEditBlock();
    placecaret(cursor);
}
