#include "videocolumn/leftcolumn.h"

#include "foundation/scriptglobals.h"
#include "platform/debuglog.h"
#include "textcontrol/vovurudir.h"
#include "videocolumn/leftfield.h"
#include "videocolumn/leftfieldlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <algorithm>
#include <utility>

LeftColumn::LeftColumn(VovuRudir *text, QWidget *column, Hooks hooks, QObject *parent)
    : QObject(parent), m_text(text), m_column(column), m_hooks(std::move(hooks))
{
    connect(text, &VovuRudir::contentsEdited, this, [this] { m_layoutbehind = true; });
    // Any change, also of formats or pictures alone, may move the tags.
    connect(text->document(), &QTextDocument::contentsChange, this, [this] {
        m_reported = m_text->document()->revision();
        ++m_textchanges;
    });
    m_reported = text->document()->revision();
    const QAbstractTextDocumentLayout *layout = text->document()->documentLayout();
    connect(layout, &QAbstractTextDocumentLayout::update, this, [this] { ++m_layouts; });
    connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { ++m_layouts; });
    connect(text->document(), &QTextDocument::contentsChanged, this, &LeftColumn::rightlaidout);
    connect(text->scriptDocument(), &ScriptDocument::recordChanged, this,
            &LeftColumn::recordchanged);
    connect(text->scriptDocument(), &ScriptDocument::pictureChanged, this, [this] {
        // A new picture may move the tags without another revision of the text.
        m_lasttags.reset();
        doscan(0, false);
    });
    m_clickwait.setSingleShot(true);
    connect(&m_clickwait, &QTimer::timeout, this, [this] {
        // A drag goes on: the caret is followed when it ends.
        if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            m_clickwait.start();
            return;
        }
        if (leftfield *field = focusedfield())
            followcaret(field);
    });
}

bool LeftColumn::eventFilter(QObject *watched, QEvent *event)
{
    // A click on a box cut by the column's edge puts the caret after it,
    // out of view. Were the view to follow at once, the next click of a
    // double or triple click would land on what moved under the pointer.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        m_clickwait.setInterval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        m_clickwait.start();
    } else if (event->type() == QEvent::KeyPress) {
        m_clickwait.stop(); // a key ends the clicks: its caret is followed
    }
    return QObject::eventFilter(watched, event);
}

bool LeftColumn::doinginsert() const
{
    return m_text->scriptDocument()->doinginsert() ||
           std::any_of(m_fields.cbegin(), m_fields.cend(), [](const leftfield *field) {
               return field->scriptDocument()->doinginsert();
           });
}

int LeftColumn::gap()
{
    return 30 - scriptglobals::deffontsize;
}

void LeftColumn::doscan(int start, bool reset)
{
    if (reset) {
        m_fields.clear();
        m_lasttags.reset();
    }
    DebugLog::write(QStringLiteral("Doing scan"));
    // A column never shown has no layout: every tag would seem in view.
    if (doinginsert() || m_scanning || !m_text->isVisible())
        return;
    if (editunreported()) {
        // As when a paste scrolls before its edit is done: the new text is
        // not laid out yet, and every tag in it would seem to stand at the top.
        m_scandue = true;
        return;
    }
    std::optional<int> endscroll;
    {
        m_scanning = true;
        // Cleared on every way out, so one failure cannot stop all later passes.
        const auto done = qScopeGuard([this] { m_scanning = false; });
        endscroll = placefields(start == 0 ? -1 : start);
    }
    // Outside the pass: a smaller scroll range may move the view, and the
    // pass that this runs places the fields anew.
    fitscrollroom(endscroll);
    handfocusback();
}

void LeftColumn::scanafteredit()
{
    m_scandue = true;
    if (!m_layoutbehind)
        rightlaidout();
}

bool LeftColumn::editunreported() const
{
    return m_text->document()->revision() != m_reported;
}

void LeftColumn::rightlaidout()
{
    m_reported = m_text->document()->revision();
    m_layoutbehind = false;
    if (std::exchange(m_scandue, false))
        doscan(0, false);
}

void LeftColumn::recordchanged(const VovuRudirObject &tag)
{
    // A field drawn anew may change height, and the pass that follows
    // reorders and grows the list.
    const QList<leftfield *> fields = m_fields;
    for (leftfield *field : fields) {
        if (field->parentwgobj == tag)
            field->renderfromparent();
    }
}

void LeftColumn::fieldresized(leftfield *field)
{
    // Its content changed, but a field as high as where it was placed moves
    // none below it, and a hidden one none at all.
    if (!field->isVisible() || m_placedheights.value(field, -1) == field->height())
        return;
    doscan(0, false);
}

void LeftColumn::resizeFields()
{
    {
        // A field's new height would start a pass that reorders and grows
        // the list while it is walked here.
        m_scanning = true;
        const auto done = qScopeGuard([this] { m_scanning = false; });
        const int width = m_hooks.fieldwidth();
        for (leftfield *field : std::as_const(m_fields)) {
            if (field) {
                field->resize(width, field->height());
                field->ReFresh();
            }
        }
    }
    doscan(0, false);
}

void LeftColumn::redrawFields()
{
    doscan(0, false);
    // The pass leaves the focused field as it is, not to rebuild it under
    // the user's typing; its record already holds what was typed, so it is
    // drawn anew with its caret where it was.
    if (leftfield *focused = focusedfield())
        focused->renderfromparent();
}

// Fields are pushed below each other, so near the end of the text they can
// run past it: the column scrolls on until the last tag's field is in view.
void LeftColumn::fitscrollroom(std::optional<int> endscroll)
{
    // No tag in view or below: the text may still have some above it.
    if (!endscroll && m_placed == 0 && m_text->FindNextObject(-1).isNull())
        m_text->setScrollRoom(0);
    else if (endscroll) // else the last tag is out of view: nothing to measure
        m_text->setScrollRoom(*endscroll + m_text->viewport()->height() - m_text->TextHeight());
}

leftfield *LeftColumn::focusedfield() const
{
    auto *field = qobject_cast<leftfield *>(m_hooks.focused());
    return field && m_fields.contains(field) && !field->parentwgobj.isNull() ? field : nullptr;
}

leftfield *LeftColumn::fieldfor(const VovuRudirObject &tag, int n, leftfield *focused)
{
    // The focused field keeps its tag while it has the focus, so the keys the
    // user types go where the user clicked.
    if (focused && focused->parentwgobj == tag) {
        const qsizetype at = m_fields.indexOf(focused);
        if (at != n) {
            m_fields.swapItemsAt(at, n);
            emit focusedmoved(n);
        }
        return focused;
    }
    if (focused && m_fields.value(n) == focused) {
        // Another field serves this tag; the focused one moves on.
        if (n + 1 == m_fields.size())
            m_fields.append(nullptr);
        m_fields.swapItemsAt(n, n + 1);
        emit focusedmoved(n + 1);
    }
    leftfield *field = m_fields.value(n);
    if (field)
        return field;
    field = m_hooks.newfield();
    connect(field, &QTextEdit::cursorPositionChanged, this, [this, field] { followcaret(field); });
    connect(field, &leftfield::focusgained, this, &LeftColumn::markfocused);
    connect(field, &leftfield::heightchanged, this, &LeftColumn::fieldresized);
    field->installEventFilter(this);
    field->viewport()->installEventFilter(this);
    if (n == m_fields.size())
        m_fields.append(field);
    else
        m_fields[n] = field;
    return field;
}

LeftColumn::TagsInView LeftColumn::tagsinview(int search)
{
    const int height = m_text->height();
    const QTextDocument *text = m_text->document();
    const QAbstractTextDocumentLayout *layout = text->documentLayout();
    const int scroll = m_text->verticalScrollBar()->value();
    const TagsKey key{search,   m_textchanges, scroll, height, m_text->viewport()->geometry(),
                      m_layouts};
    if (m_lasttags && m_lasttags->first == key)
        return m_lasttags->second;
    // Tags above the view get no field: the walk starts at the paragraph
    // at the view's top, whose first lines may still be above it. Qt may
    // answer a hit test from a layout it has not finished, so the paragraph
    // found is checked against its place. At the text's top no hit test is
    // needed: there the point falls in the text's margin, where Qt answers
    // with the first paragraph it has not laid out, and lays out from it.
    QTextBlock block = text->findBlock(search + 1);
    if (search < 0) {
        block = scroll == 0 ? text->begin()
                            : text->findBlock(m_text->cursorForPosition(QPoint(0, 0)).position());
        while (block.previous().isValid() && layout->blockBoundingRect(block).top() > scroll)
            block = block.previous();
    }
    // The tags of the paragraphs from there to the last one in view, in one
    // walk, up to the first tag below the view.
    const int bottom = scroll + height - m_text->viewport()->y();
    const int from = qMax(search + 1, block.position());
    while (block.isValid() && layout->blockBoundingRect(block).top() <= bottom)
        block = block.next();
    const int to = block.isValid() ? block.position() : -1; // -1: to the end
    TagsInView found;
    bool below = false;
    int position = search;
    for (const ScriptDocument::PlacedObject &tag :
         m_text->scriptDocument()->ObjectsInOrder(from, to)) {
        position = tag.position;
        const int y = m_text->CharPosToY(position);
        found.tags.append(tag.object);
        found.tops.append(y);
        below = y > height;
        if (below)
            break;
    }
    // Whether the last tag found is the text's last: when the walk reached
    // the text's end, or no tag follows.
    found.last = !found.tags.isEmpty() && !below &&
                 (!block.isValid() || m_text->FindNextObject(position).isNull());
    m_lasttags.emplace(key, found);
    return found;
}

std::optional<int> LeftColumn::placefields(int search)
{
    scriptglobals::consoleit(2, QStringLiteral("DoScan"));
    const int height = m_text->height();
    const int scroll = m_text->verticalScrollBar()->value();
    const TagsInView inview = tagsinview(search);
    const QList<VovuRudirObject> &tags = inview.tags;
    const QList<int> &tagtops = inview.tops;
    const bool lastinlist = inview.last;

    // Each tag in view takes its field, drawn from its record and shown,
    // in text order: the heights of the fields above tell where it stands.
    // One pushed below the view would not be seen, and neither would those
    // after it: they take no field.
    leftfield *focused = focusedfield();
    QList<leftfield *> taken(tags.size(), nullptr);
    QList<int> heights(tags.size(), 0);
    int n = 0;
    qsizetype placed = 0; // the tags up to the first field below the view
    for (; placed < tags.size(); ++placed) {
        const int y = tagtops.at(placed);
        if (y > height)
            break;
        if (y < 0)
            continue;
        if (*leftFieldTops(tagtops.first(placed + 1), heights, height, gap()).constLast() > height)
            break;
        if (2 < scriptglobals::debuglevl)
            scriptglobals::consoleit(2, QStringLiteral("DOSCAN %1 %2").arg(y).arg(height));
        leftfield *field = takefield(tags.at(placed), n++, focused);
        // A field shown again may take another height at its width.
        if (!field->isVisible()) {
            field->show();
            field->ReFresh();
        }
        taken[placed] = field;
        heights[placed] = field->height();
    }
    const QList<std::optional<int>> tops =
        leftFieldTops(tagtops.first(placed), heights, height, gap());
    m_placedheights.clear();
    for (qsizetype i = 0; i < tops.size(); ++i) {
        leftfield *field = taken.at(i);
        if (!field)
            continue;
        const QRect wanted(10, *tops.at(i), m_hooks.fieldwidth(), field->height());
        if (field->geometry() != wanted)
            field->setGeometry(wanted);
        m_placedheights.insert(field, field->height());
    }
    m_placed = n;
    parkfocused(focused, n);
    hidefrom(n, focused);
    if (!lastinlist || tagtops.constLast() < 0)
        return std::nullopt;
    // The text's last tag is in view: the tags in view, in the text's
    // coordinates, tell how far the view must go to show its field whole.
    // A field not taken is as high as the last one taken, until the view
    // reaches it.
    const int totext = scroll - m_text->viewport()->y();
    QList<int> intext;
    QList<int> inviewheights;
    int known = 0;
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (tagtops.at(i) >= 0) {
            known = taken.at(i) ? heights.at(i) : known;
            intext.append(tagtops.at(i) + totext);
            inviewheights.append(known);
        }
    }
    return leftFieldsEndScroll(intext, inviewheights, m_text->verticalScrollBar()->value(),
                               m_text->viewport()->height(), gap());
}

leftfield *LeftColumn::takefield(const VovuRudirObject &tag, int n, leftfield *focused)
{
    leftfield *field = fieldfor(tag, n, focused);
    // A field given another tag shows that tag's content; the focused
    // field is not rebuilt under the user's typing.
    const bool rebound = !(field->parentwgobj == tag);
    field->parentwgobj = tag;
    const int width = m_hooks.fieldwidth();
    if (field->width() != width)
        field->resize(width, field->height());
    field->amrefreshing = false;
    if (field != focused || rebound)
        field->renderfromparent();
    // The column's height changed with the window's.
    if (field->height() != field->fittedheight())
        field->sizeme();
    return field;
}

void LeftColumn::parkfocused(leftfield *focused, int placed)
{
    if (!focused || m_fields.indexOf(focused) < placed)
        return;
    // Hiding it would move the focus; outside the column it is not seen.
    const int top = m_text->CharPosToY(focused->parentwgobj.Offset());
    const int outside = top < 0 ? qMin(top, -focused->height()) : qMax(top, m_column->height());
    focused->move(10, outside);
}

void LeftColumn::markfocused(leftfield *field)
{
    const int at = field->parentwgobj.Offset();
    if (at < 0)
        return;
    // A cursor moves with the edits: where the tag stood once it is gone.
    m_focusedplace = QTextCursor(m_text->document());
    m_focusedplace.setPosition(at);
}

void LeftColumn::handfocusback()
{
    leftfield *field = focusedfield();
    if (!field || field->parentwgobj.Offset() >= 0)
        return;
    // Its tag left the text (an undo, a cut): what would be typed into it
    // belongs to no tag, so the keys go to the right column, where it stood.
    const int at = m_focusedplace.isNull() ? 0 : m_focusedplace.position();
    m_text->setFocus(Qt::OtherFocusReason);
    m_text->setSelStart(qMin(at, m_text->Length()));
    field->hide();
}

void LeftColumn::followcaret(leftfield *field)
{
    if (m_following || m_scanning || field->isrendering || field != focusedfield() ||
        m_clickwait.isActive())
        return;
    m_following = true;
    const auto done = qScopeGuard([this] { m_following = false; });
    QScrollBar *scroll = m_text->verticalScrollBar();
    // Each scroll runs a pass, which may push the field on: a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        const QRect caret =
            field->cursorRect().translated(field->viewport()->mapTo(m_column, QPoint()));
        int by = 0;
        if (caret.top() < 0)
            by = caret.top();
        else if (caret.bottom() >= m_column->height())
            by = caret.bottom() + 1 - m_column->height();
        if (by == 0)
            return;
        const int was = scroll->value();
        scroll->setValue(was + by);
        if (scroll->value() == was)
            return;
    }
}

void LeftColumn::hidefrom(int n, const leftfield *keep)
{
    const bool logs = 2 < scriptglobals::debuglevl;
    for (int i = n; i < m_fields.size(); ++i) {
        if (logs)
            scriptglobals::consoleit(2, QStringLiteral("DOSCAN HIDE Field %1").arg(i));
        if (m_fields.at(i) != keep)
            m_fields.at(i)->hide();
    }
}
