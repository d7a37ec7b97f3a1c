/*
 * A QTextEdit that holds plain text with LF line ends and inline pictures, and reports edits,
 * scrolling, size, keys, focus and menus through overridable methods that do nothing here. Each
 * object is one U+FFFC character whose format carries an id; its picture and attribute live in
 * m_objects under that id, and a VovuRudirObject handle reads them through its owner, so the
 * handle turns null once the id is forgotten. Objects are found by walking the document's
 * fragments, with m_positionhints keeping the place each was last seen. Text coming in passes
 * through plainin and text going out through withlf.
 */
#include "platform/vovurudir.h"

#include "platform/keyboard.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QtMath>

namespace {

// Above Qt's user values, so neither clashes with Qt's own object types or properties.
constexpr int ObjectType = QTextFormat::UserObject + 1;
constexpr int IdProperty = QTextFormat::UserProperty + 1;

// Text as it goes out: every line end is LF.
QString withlf(QString text)
{
    // The document keeps paragraph ends as U+2029 and soft line breaks as U+2028 in its raw and
    // selected text; both become LF.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// Text as it comes in: LF line ends, and no stray object characters, which
// would read as objects that have no attribute.
QString plainin(const QString &text)
{
    QString result = withlf(text);
    // An object can enter only through InsertObject, which also records its data, so incoming
    // U+FFFC is dropped.
    result.remove(QChar::ObjectReplacementCharacter);
    return result;
}

} // namespace

// ---------------------------------------------------------------------------

bool VovuRudirObject::isNull() const
{
    // Null when there is no owner or forgetunreachable has dropped the id's data.
    return !m_owner || !m_owner->m_objects.contains(m_id);
}

int VovuRudirObject::Offset() const
{
    // -1 also when the object's data is kept but its character is not in the text, as after an
    // edit that undo could reverse.
    return m_owner ? m_owner->positionof(m_id) : -1;
}

QString VovuRudirObject::Attribute() const
{
    return m_owner ? m_owner->m_objects.value(m_id).attribute : QString();
}

void VovuRudirObject::setAttribute(const QString &attribute)
{
    if (!m_owner)
        return;
    const auto data = m_owner->m_objects.find(m_id);
    if (data != m_owner->m_objects.end())
        data->attribute = attribute;
}

QImage VovuRudirObject::Picture() const
{
    return m_owner ? m_owner->m_objects.value(m_id).picture : QImage();
}

void VovuRudirObject::setPicture(const QImage &picture)
{
    if (!m_owner)
        return;
    const auto data = m_owner->m_objects.find(m_id);
    if (data == m_owner->m_objects.end())
        return;
    data->picture = picture;
    // Marking the one character dirty makes the layout ask intrinsicSize again, so a picture of
    // another size reflows its line; an object not in the text marks nothing.
    const int position = Offset();
    if (position >= 0)
        m_owner->document()->markContentsDirty(position, 1);
}

// ---------------------------------------------------------------------------

VovuRudir::VovuRudir(QWidget *parent) : QTextEdit(parent)
{
    // Sizes are pixel sizes everywhere, so TextSize reads from the start.
    QFont f = font();
    // A font sized in points reports pixelSize -1; setting its pixel size makes TextSize give a
    // real number.
    f.setPixelSize(QFontInfo(f).pixelSize());
    setFont(f);
    setAcceptRichText(false);
    // Drops are refused on the widget and its viewport, and the drag events below are ignored, so
    // text comes in only by typing, pasting and the methods here.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    // Makes the layout call intrinsicSize and drawObject for every character of ObjectType.
    document()->documentLayout()->registerHandler(ObjectType, this);

    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                // Without undo history nothing can bring back a removed object, so every change
                // may leave data to forget.
                if (!document()->isUndoRedoEnabled())
                    queueforget();
                if (removed != 0 || added != 0) { // Qt also reports empty changes
                    emit contentsEdited(position, removed, added);
                    // TextChange gets the net change: 3 characters replaced by 5 give +2.
                    TextChange(position, added - removed);
                }
            });
    // An empty undo or redo side may mean no step can bring back an object any more;
    // forgetunreachable checks both sides.
    const auto whenhistoryempties = [this](bool available) {
        if (!available)
            queueforget();
    };
    connect(document(), &QTextDocument::undoAvailable, this, whenhistoryempties);
    connect(document(), &QTextDocument::redoAvailable, this, whenhistoryempties);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF &size) {
                // The viewport's width with the content's height rounded up to whole pixels.
                ContentSizeChange(viewport()->width(), qCeil(size.height()));
            });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // ScrollChange gets the move since the last value: from 120 to 80 gives -40.
        const int dy = value - m_lasty;
        m_lasty = value;
        ScrollChange(0, dy);
    });
    // Qt sets the range from the text alone whenever the text or the view
    // changes size; the room past the end is added back each time.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        // setMaximum in applyscrollroom emits rangeChanged itself; the flag keeps that maximum
        // from being taken for the text's own.
        if (m_settingroom)
            return;
        m_textmaximum = maximum;
        applyscrollroom();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const int dx = value - m_lastx;
        m_lastx = value;
        ScrollChange(dx, 0);
    });
}

QString VovuRudir::Text() const
{
    return withlf(document()->toRawText());
}

void VovuRudir::setText(const QString &text)
{
    // Replacing a selection of everything keeps setText one edit in the history and passes the
    // text through plainin; objects in the old text leave with it.
    SelectAll();
    insertplain(text);
}

void VovuRudir::AppendText(const QString &text)
{
    // A cursor of its own leaves the user's caret and selection where they are; the text takes the
    // format at the caret.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(plainin(text), textCursor().charFormat());
}

int VovuRudir::Length() const
{
    // characterCount includes the last paragraph's end, so an empty document has Length 0.
    return document()->characterCount() - 1;
}

QString VovuRudir::SelText() const
{
    return withlf(textCursor().selectedText());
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
    // Clamped to 0..Length; any selection collapses to the caret.
    cursor.setPosition(qBound(0, position, Length()));
    setTextCursor(cursor);
}

int VovuRudir::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void VovuRudir::setSelLength(int length)
{
    // Both ends are clamped: SelStart 8 and length 10 in a text of 12 select 8 to 12.
    setTextCursor(rangecursor(SelStart(), length));
}

void VovuRudir::SelectAll()
{
    selectAll();
}

void VovuRudir::Clear()
{
    QTextCursor cursor = textCursor();
    // Only the selection goes; with none, nothing changes.
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

QString VovuRudir::TextFont() const
{
    return font().family();
}

void VovuRudir::setTextFont(const QString &name)
{
    if (name == TextFont())
        return; // a new default font lays the whole text out again
    QFont f = font();
    f.setFamily(name);
    setFont(f);
}

int VovuRudir::TextSize() const
{
    return font().pixelSize();
}

void VovuRudir::setTextSize(int pixels)
{
    if (pixels == TextSize())
        return;
    QFont f = font();
    f.setPixelSize(pixels);
    setFont(f);
}

VovuRudirStyledText VovuRudir::Style()
{
    return VovuRudirStyledText(this);
}

VovuRudirObject VovuRudir::InsertObject(const QImage &picture)
{
    // Ids come from a counter and are not given out twice, so a handle for forgotten data never
    // finds a newer object.
    const int id = m_nextid++;
    m_objects.insert(id, {QString(), picture});
    QTextCursor cursor = textCursor();
    // The object takes the caret's character format so it sits in the surrounding text; the object
    // type and id are set on top of it.
    QTextCharFormat format = cursor.charFormat();
    format.setObjectType(ObjectType);
    format.setProperty(IdProperty, id);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    setTextCursor(cursor);
    return VovuRudirObject(this, id);
}

int VovuRudir::GetObjectCount() const
{
    // Counts objects in the text, not m_objects, which also keeps data that undo may bring back.
    return int(placedobjects().size());
}

VovuRudirObject VovuRudir::GetObject(int index) const
{
    const QList<Placed> placed = placedobjects();
    if (index < 0 || index >= placed.size())
        return {};
    return VovuRudirObject(const_cast<VovuRudir *>(this), placed.at(index).id);
}

VovuRudirObject VovuRudir::FindNextObject(int position) const
{
    // The search starts after position, so an object at position itself is skipped; -1 starts at
    // 0.
    const QList<Placed> next = placedobjects(qMax(0, position + 1), 1);
    return next.isEmpty() ? VovuRudirObject()
                          : VovuRudirObject(const_cast<VovuRudir *>(this), next.first().id);
}

QList<VovuRudir::PlacedObject> VovuRudir::ObjectsInOrder() const
{
    QList<PlacedObject> objects;
    for (const Placed &placed : placedobjects())
        objects.append({placed.position, VovuRudirObject(const_cast<VovuRudir *>(this), placed.id)});
    return objects;
}

VovuRudirObject VovuRudir::ObjectAtOffset(int position) const
{
    if (position < 0)
        return {};
    const QList<Placed> next = placedobjects(position, 1);
    // Only an object whose character is exactly at position counts, not the next one after it.
    if (next.isEmpty() || next.first().position != position)
        return {};
    return VovuRudirObject(const_cast<VovuRudir *>(this), next.first().id);
}

QPoint VovuRudir::CharPosToXY(int position) const
{
    QTextCursor cursor(document());
    cursor.setPosition(qBound(0, position, Length()));
    // cursorRect is in viewport coordinates; adding the viewport's offset gives the widget's.
    return cursorRect(cursor).topLeft() + viewport()->pos();
}

int VovuRudir::CharPosToY(int position) const
{
    position = qBound(0, position, Length());
    const QTextBlock block = document()->findBlock(position);
    // Lays the text out down to the block, as a cursor's rectangle would.
    const qreal blocktop = document()->documentLayout()->blockBoundingRect(block).top();
    // Where the line has no layout yet, the block's top is used.
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    const qreal top = blocktop + (line.isValid() ? line.y() : 0);
    // Document y, less the scrolled distance, plus the viewport's offset gives the widget y.
    return qRound(top) - verticalScrollBar()->value() + viewport()->y();
}

int VovuRudir::CharPosAtXY(int x, int y) const
{
    // The widget point goes into viewport coordinates, as cursorForPosition takes them.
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
    // Lays out the whole text so each block's layout has its lines.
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
    // A line past the last gives an empty range at the end.
    return {Length(), Length()};
}

bool VovuRudir::CanUndo() const
{
    return document()->isUndoAvailable();
}

bool VovuRudir::CanRedo() const
{
    return document()->isRedoAvailable();
}

void VovuRudir::Undo()
{
    undo();
}

void VovuRudir::Redo()
{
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
    // Only the clipboard's plain text is pasted, through plainin.
    insertplain(QGuiApplication::clipboard()->text());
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
    // Nothing to do without room when the maximum is already the text's own.
    if (m_scrollroom == 0 && verticalScrollBar()->maximum() == m_textmaximum)
        return;
    m_settingroom = true;
    verticalScrollBar()->setMaximum(m_textmaximum + m_scrollroom);
    m_settingroom = false;
}

int VovuRudir::TextHeight() const
{
    // The text's own scroll range plus one viewport gives the full height, without the added room.
    return m_textmaximum + viewport()->height();
}

bool VovuRudir::EnableMenuItems()
{
    return false;
}

QSizeF VovuRudir::intrinsicSize(QTextDocument *, int, const QTextFormat &format)
{
    // An unknown id gives an empty picture, so the object takes no space.
    return QSizeF(m_objects.value(format.intProperty(IdProperty)).picture.size());
}

void VovuRudir::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                           const QTextFormat &format)
{
    const QImage picture = m_objects.value(format.intProperty(IdProperty)).picture;
    if (!picture.isNull())
        painter->drawImage(rect, picture);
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
    // Open runs on the first show only.
    if (!m_opened) {
        m_opened = true;
        Open();
    }
}

// A popup menu takes the keyboard only while it is open; the field keeps being
// the target of the Edit commands.
void VovuRudir::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    // m_focused keeps GotFocus and LostFocus paired, one of each in turn.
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
    const QString key = Keyboard::keycode(event);
    // KeyDown sees every key first; true means it handled the key and the field does nothing more.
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
    QTextEdit::keyPressEvent(event);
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
            QTextCursor cursor = textCursor();
            cursor.clearSelection();
            setTextCursor(cursor);
        }
        QTextEdit::mousePressEvent(event);
        return;
    }
    // A press on an object selects exactly its one character.
    QTextCursor cursor = textCursor();
    cursor.setPosition(obj.Offset());
    cursor.setPosition(obj.Offset() + 1, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    event->accept();
    const QPoint at = event->position().toPoint() + viewport()->pos();
    // True only while MouseDownObject runs; the guard clears it on every way out.
    m_contextualclick = event->button() == Qt::RightButton;
    const auto clickdone = qScopeGuard([this] { m_contextualclick = false; });
    MouseDownObject(obj, at.x(), at.y(), int(event->modifiers()), int(event->timestamp()));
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
    // No menu shows when the hook declines or adds no items.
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
    // Only text is accepted from the clipboard; other content counts only for its text.
    return source && source->hasText();
}

void VovuRudir::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText())
        insertplain(source->text());
}

QMimeData *VovuRudir::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    // Object characters are stripped from what is copied, since their pictures do not go with it.
    data->setText(plainin(SelText()));
    return data;
}

QList<VovuRudir::Placed> VovuRudir::placedobjects(int from, int limit) const
{
    QList<Placed> placed;
    // Every object in the text has its values here: with none, there is no
    // need to walk a text that may be very long.
    if (m_objects.isEmpty())
        return placed;
    // Starts at the block holding from; earlier positions in that block are skipped below.
    for (QTextBlock block = document()->findBlock(qMax(0, from)); block.isValid();
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.objectType() != ObjectType)
                continue;
            const int id = format.intProperty(IdProperty);
            const QString text = fragment.text();
            // Each U+FFFC in an object fragment counts as one placement of that id.
            for (qsizetype i = 0; i < text.size(); ++i) {
                const int position = fragment.position() + int(i);
                if (position < from || text.at(i) != QChar::ObjectReplacementCharacter)
                    continue;
                placed.append({position, id});
                // Every object seen updates its hint, so a later positionof is one short walk.
                m_positionhints.insert(id, position);
                // With limit 1 the walk stops at the first object at or after from.
                if (placed.size() == limit)
                    return placed;
            }
        }
    }
    return placed;
}

int VovuRudir::positionof(int id) const
{
    // Walks that go together (the layout pass, store, copy) ask for the same
    // objects between edits: the position last seen is checked first.
    const int hint = m_positionhints.value(id, -1);
    // A walk of one from the hint confirms it; a stale hint falls through to the full walk.
    if (hint >= 0) {
        const QList<Placed> at = placedobjects(hint, 1);
        if (!at.isEmpty() && at.first().position == hint && at.first().id == id)
            return hint;
    }
    for (const Placed &p : placedobjects()) {
        if (p.id == id)
            return p.position;
    }
    return -1;
}

VovuRudirObject VovuRudir::objectat(const QPointF &viewportPoint) const
{
    const QPointF inDocument =
        viewportPoint + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // hitTest takes document coordinates, hence the scroll values added above.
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
        // The box spans the picture's width from the cursor's left edge at the object's character.
        const QRectF box(edge.left(), edge.top(), obj.Picture().width(), edge.height());
        if (box.contains(viewportPoint))
            return obj;
    }
    return {};
}

// Once neither undo nor redo can bring an object back, its values can go. The
// check runs from the event loop: the history signals come in the middle of
// edits, before an object being inserted is in the text.
void VovuRudir::queueforget()
{
    if (m_forgetqueued)
        return;
    m_forgetqueued = true;
    QMetaObject::invokeMethod(this, &VovuRudir::forgetunreachable, Qt::QueuedConnection);
}

void VovuRudir::forgetunreachable()
{
    m_forgetqueued = false;
    // While any history is left, an undo or redo may bring an object back.
    if (CanUndo() || CanRedo())
        return;
    QSet<int> placed;
    for (const Placed &p : placedobjects())
        placed.insert(p.id);
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        if (placed.contains(it.key())) {
            ++it;
        } else {
            m_positionhints.remove(it.key());
            // Hints go with the data, so no stale position outlives its object.
            it = m_objects.erase(it);
        }
    }
}

void VovuRudir::insertplain(const QString &text)
{
    QTextCursor cursor = textCursor();
    // Replaces the selection, if any, with the cleaned text.
    cursor.insertText(plainin(text));
    setTextCursor(cursor);
}

QString VovuRudir::rangetext(int start, int length) const
{
    return withlf(rangecursor(start, length).selectedText());
}

QTextCursor VovuRudir::rangecursor(int start, int length) const
{
    QTextCursor cursor(document());
    const int from = qBound(0, start, Length());
    cursor.setPosition(from);
    // The end is held between from and Length, so a negative length gives an empty range.
    cursor.setPosition(qBound(from, from + length, Length()), QTextCursor::KeepAnchor);
    return cursor;
}
