#include "videocolumn/leftcolumnplacer.h"

#include "foundation/scriptglobals.h"
#include "platform/debuglog.h"
#include "textcontrol/vovurudir.h"
#include "videocolumn/leftfield.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBlock>
#include <algorithm>
#include <limits>
#include <utility>

namespace {
constexpr int nofield = std::numeric_limits<int>::min();
} // namespace

LeftColumnPlacer::LeftColumnPlacer(VovuRudir *text, QWidget *column, QList<leftfield *> &fields,
                                   Hooks hooks, QObject *parent)
    : QObject(parent), m_text(text), m_column(column), m_fields(fields), m_hooks(std::move(hooks))
{
    connect(text, &VovuRudir::contentsEdited, this, &LeftColumnPlacer::rightedited);
    // Any change, also of formats or pictures alone, may move the tags.
    connect(text->document(), &QTextDocument::contentsChange, this, [this](int position) {
        ++m_rightedits;
        m_reported = m_text->document()->revision();
        keepchainbefore(position);
    });
    m_reported = text->document()->revision();
    connect(text->document(), &QTextDocument::contentsChanged, this,
            &LeftColumnPlacer::rightlaidout);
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

bool LeftColumnPlacer::eventFilter(QObject *watched, QEvent *event)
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

bool LeftColumnPlacer::doinginsert() const
{
    return m_text->scriptDocument()->doinginsert() ||
           std::any_of(m_fields.cbegin(), m_fields.cend(), [](const leftfield *field) {
               return field->scriptDocument()->doinginsert();
           });
}

int LeftColumnPlacer::gap()
{
    return 30 - scriptglobals::deffontsize;
}

void LeftColumnPlacer::doscan(int start, bool reset)
{
    if (reset)
        m_fields.clear();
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
    std::optional<PassEnd> end;
    {
        m_scanning = true;
        // Cleared on every way out, so one failure cannot stop all later passes.
        const auto done = qScopeGuard([this] { m_scanning = false; });
        end = placefields(start == 0 ? -1 : start, 0, nofield);
        m_lastpass = passinputs();
    }
    // Outside the pass: a smaller scroll range may move the view, and the
    // pass that this runs places the fields anew.
    if (end)
        fitscrollroom(*end);
    handfocusback();
}

void LeftColumnPlacer::scanafteredit()
{
    m_scandue = true;
    if (!m_layoutbehind)
        rightlaidout();
}

bool LeftColumnPlacer::editunreported() const
{
    return m_text->document()->revision() != m_reported;
}

void LeftColumnPlacer::rightlaidout()
{
    m_reported = m_text->document()->revision();
    m_layoutbehind = false;
    if (std::exchange(m_scandue, false))
        doscan(0, false);
}

void LeftColumnPlacer::fieldresized(leftfield *field)
{
    const qsizetype index = m_fields.indexOf(field);
    const bool current = m_lastpass && *m_lastpass == passinputs();
    // A focused field kept outside the column is no part of the chain.
    if (index < 0 || index >= m_placed || !current || !field->isVisible() ||
        field->parentwgobj.isNull()) {
        doscan(0, false);
        return;
    }
    DebugLog::write(QStringLiteral("Doing scan"));
    if (doinginsert() || m_scanning || !m_text->isVisible())
        return;
    if (editunreported()) {
        // As an undo of the field's own record: the fields below follow
        // once Qt has reported the step.
        m_scandue = true;
        return;
    }
    std::optional<PassEnd> end;
    bool abovechanged = false;
    {
        m_scanning = true;
        const auto done = qScopeGuard([this] { m_scanning = false; });
        // The fields above keep their tags and places; a whole pass would
        // still ask them to render, which may change one of them.
        const QWidget *focused = m_hooks.focused();
        for (qsizetype i = 0; i < index && !abovechanged; ++i) {
            leftfield *above = m_fields.at(i);
            const QRect was = above->geometry();
            if (above != focused)
                above->renderfromparent();
            abovechanged = above->geometry() != was;
        }
        if (!abovechanged) {
            // Its top is where the last pass put it: the chain above is unchanged.
            end = placefields(field->parentwgobj.Offset() - 1, int(index), field->y() - gap());
            m_lastpass = passinputs();
        }
    }
    if (abovechanged)
        doscan(0, false);
    else if (end)
        fitscrollroom(*end);
}

void LeftColumnPlacer::resizeFields()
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

LeftColumnPlacer::PassInputs LeftColumnPlacer::passinputs() const
{
    const QTextDocument *text = m_text->document();
    return {m_rightedits,
            m_text->verticalScrollBar()->value(),
            m_text->size(),
            QSizeF(text->textWidth(), m_text->TextHeight()),
            text->defaultFont(),
            m_hooks.fieldwidth(),
            scriptglobals::deffontsize,
            m_hooks.view()};
}

// Fields are pushed below each other, so near the end of the text they can
// run past it: the column scrolls on until the last field is in view.
void LeftColumnPlacer::fitscrollroom(const PassEnd &end)
{
    if (!end.tags) {
        m_text->setScrollRoom(0);
        return;
    }
    // Both columns start at the same height: a field's bottom, as a
    // position in the right column's text.
    const auto intext = [this](int bottom) {
        return bottom - m_text->viewport()->y() + m_text->verticalScrollBar()->value();
    };
    if (end.pushed) {
        // The fields run on below the view: room at least for the next one,
        // and more as the view reaches it.
        const int bottom = intext(end.pushed->bottom() + 1);
        m_text->setScrollRoom(qMax(m_text->ScrollRoom(), bottom - m_text->TextHeight()));
        return;
    }
    if (!end.last)
        return; // the last tag's field is out of view: nothing to measure
    m_text->setScrollRoom(intext(end.last->y() + end.last->height()) - m_text->TextHeight());
}

leftfield *LeftColumnPlacer::focusedfield() const
{
    auto *field = qobject_cast<leftfield *>(m_hooks.focused());
    return field && m_fields.contains(field) && !field->parentwgobj.isNull() ? field : nullptr;
}

leftfield *LeftColumnPlacer::fieldfor(const VovuRudirObject &tag, int n, leftfield *focused)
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
    connect(field, &leftfield::focusgained, this, &LeftColumnPlacer::markfocused);
    field->installEventFilter(this);
    field->viewport()->installEventFilter(this);
    if (n == m_fields.size())
        m_fields.append(field);
    else
        m_fields[n] = field;
    return field;
}

std::optional<LeftColumnPlacer::PassEnd> LeftColumnPlacer::placefields(int search, int first,
                                                                       int chainbottom)
{
    scriptglobals::consoleit(2, QStringLiteral("DoScan"));

    const int height = m_text->height();
    // The last position in view: a tag after it is below the view, which is
    // known without laying out the text down to the tag. Finding it walks
    // the text from its start, so it is asked only for a tag whose
    // paragraph is not laid out yet.
    std::optional<int> lastinview;
    const auto belowview = [&](int position) {
        if (m_text->document()->findBlock(position).layout()->lineCount() > 0)
            return false;
        if (!lastinview)
            lastinview = m_text->CharPosAtXY(m_text->width(), height);
        return position > *lastinview;
    };
    leftfield *focused = focusedfield();
    // chainbottom: the bottom of the field before, which pushes the next one
    // down; for a tag above the view, where its field would end, from its
    // last height.
    PassEnd end;
    int n = first;
    // Only a whole pass keeps the chain's marks; a partial one may change
    // what they hold.
    const bool whole = search < 0 && first == 0 && chainbottom == nofield;
    const int scroll = m_text->verticalScrollBar()->value();
    PassInputs key = passinputs();
    key.scroll = 0;
    key.edits = 0;
    key.textsize.setHeight(0);
    if (!whole || m_chainkey != key)
        m_chain.clear();
    m_chainkey = whole ? std::optional(key) : std::nullopt;
    const auto todoc = [scroll](int y) { return y == nofield ? nofield : y + scroll; };
    // The chain of fields starts at the first tag less than a screen above
    // the view, or above the last tag when the view has scrolled past it to
    // the last fields: tags further up place nothing, so the room each field
    // takes beyond its text does not add up down a long script.
    std::optional<int> cut; // in the text's coordinates
    const auto cutline = [&] {
        if (!cut) {
            // A tag that a pass found at the view's top or lower tells
            // without a look for the last one.
            const bool tagbelow = !m_chain.isEmpty() && m_chain.constLast().y >= scroll;
            cut = scroll + (tagbelow ? 0 : qMin(0, lasttagy())) - height;
        }
        return *cut;
    };
    // A tag at y above the cut line; no look for the last tag while it is
    // less than a screen above.
    const auto cutoff = [&](int y) { return y < scroll - height && y < cutline(); };
    bool cutsome = false; // the chain is cut above some tag
    qsizetype index = 0;
    if (whole && !m_chain.isEmpty()) {
        // The walk goes on from the last tag above the cut line, or, while
        // the marks hold the bottoms of a chain cut at the same line, from
        // the last tag whose fields all end above the view. The line is
        // looked for only where a mark stands more than a screen above.
        std::optional<int> line;
        if (cutoff(m_chain.first().y))
            line = cutline();
        const bool samecut = m_chaincut == line;
        const auto above = [&](const ChainMark &mark) { return line && mark.y < *line; };
        index = std::partition_point(m_chain.cbegin(), m_chain.cend(),
                                     [&](const ChainMark &mark) {
                                         return above(mark) || (samecut && mark.y < scroll &&
                                                                mark.reach <= scroll);
                                     }) -
                m_chain.cbegin();
        cutsome = line.has_value();
        if (index > 0) {
            const ChainMark &from = m_chain.at(index - 1);
            search = from.position;
            const bool cutthere = above(from) || from.after == nofield;
            chainbottom = cutthere ? nofield : from.after - scroll;
            end.tags = true;
        }
    }
    const auto mark = [&](int position, int y) {
        if (!whole)
            return;
        ChainMark next{position, y + scroll, todoc(chainbottom), todoc(chainbottom)};
        if (index > 0)
            next.reach = qMax(next.reach, m_chain.at(index - 1).reach);
        if (index < m_chain.size() && !(m_chain.at(index) == next))
            m_chain.resize(index);
        if (index == m_chain.size())
            m_chain.append(next);
        ++index;
    };
    const auto finish = [&] {
        if (whole)
            m_chaincut = cutsome ? std::optional(cutline()) : std::nullopt;
        m_placed = n;
        parkfocused(focused, n);
        hidefrom(n, focused);
    };
    const leftfield *placed = nullptr; // the last field placed
    // A tag's position is looked up in the text: once a tag.
    int position = search;
    for (VovuRudirObject tag = m_text->FindNextObject(search); !tag.isNull();
         tag = m_text->FindNextObject(position)) {
        position = tag.Offset();
        end.tags = true;
        end.last = nullptr;
        if (belowview(position)) {
            finish();
            return std::nullopt;
        }
        const int y = m_text->CharPosToY(position);
        if (y > height) {
            finish();
            return std::nullopt;
        }
        // Both columns start at the same height, so a tag's y is its field's
        // top, unless the field above reaches further down.
        int top = y;
        if (chainbottom != nofield)
            top = qMax(top, chainbottom + gap());
        if (cutoff(y + scroll)) {
            chainbottom = nofield;
            cutsome = true;
            mark(position, y);
            continue;
        }
        if (y < 0) {
            // A tag above the view gets a field only when its field, pushed
            // down by those above it, still reaches into the view. A field
            // never placed is built to learn its height: the fields below
            // stand under it.
            // Pushed into the view, it reaches it whatever its height.
            int known = m_fieldheights.value(position, -1);
            if (known < 0 && top < 0)
                known = takefield(tag, n, focused, top)->height();
            if (known >= 0 && top + known <= 0) {
                m_fieldheights.insert(position, known);
                chainbottom = top + known;
                mark(position, y);
                continue;
            }
        }
        if (top > height) {
            // Pushed below the view by the fields above, it would not be
            // seen: the fields that exist are those that can reach into view.
            // A field never placed is taken to be as tall as the one above.
            const int above = placed ? placed->height() : 0;
            end.pushed =
                QRect(10, top, m_hooks.fieldwidth(), m_fieldheights.value(position, above));
            finish();
            return end;
        }
        if (2 < scriptglobals::debuglevl)
            scriptglobals::consoleit(2, QStringLiteral("DOSCAN %1 %2").arg(y).arg(height));

        leftfield *field = takefield(tag, n, focused, top);
        if (!field->isVisible()) {
            field->show();
            field->ReFresh();
        }
        m_fieldheights.insert(position, field->height());
        chainbottom = field->y() + field->height();
        mark(position, y);
        end.last = field;
        placed = field;
        ++n;
    }
    finish();
    return end;
}

leftfield *LeftColumnPlacer::takefield(const VovuRudirObject &tag, int n, leftfield *focused,
                                       int top)
{
    leftfield *field = fieldfor(tag, n, focused);
    // A field given another tag shows that tag's content; the focused
    // field is not rebuilt under the user's typing.
    const bool rebound = !(field->parentwgobj == tag);
    field->parentwgobj = tag;

    const QRect wanted(10, top, m_hooks.fieldwidth(), field->height());
    if (field->geometry() != wanted)
        field->setGeometry(wanted);
    field->amrefreshing = false;
    if (field != focused || rebound)
        field->renderfromparent();
    return field;
}

void LeftColumnPlacer::parkfocused(leftfield *focused, int placed)
{
    if (!focused || m_fields.indexOf(focused) < placed)
        return;
    // Hiding it would move the focus; outside the column it is not seen.
    const int top = m_text->CharPosToY(focused->parentwgobj.Offset());
    const int outside = top < 0 ? qMin(top, -focused->height()) : qMax(top, m_column->height());
    focused->move(10, outside);
}

int LeftColumnPlacer::lasttagy() const
{
    // Most often a tag follows in view or not far below.
    if (!m_text->FindNextObject(m_text->CharPosAtXY(0, 0) - 1).isNull())
        return 0;
    QTextDocument *text = m_text->document();
    const QTextCursor last = text->find(QString(QChar::ObjectReplacementCharacter),
                                        text->characterCount() - 1, QTextDocument::FindBackward);
    if (last.isNull())
        return 0;
    const int at = last.selectionStart();
    // Not laid out yet: below the view.
    if (text->findBlock(at).layout()->lineCount() == 0)
        return 0;
    return m_text->CharPosToY(at);
}

void LeftColumnPlacer::markfocused(leftfield *field)
{
    const int at = field->parentwgobj.Offset();
    if (at < 0)
        return;
    // A cursor moves with the edits: where the tag stood once it is gone.
    m_focusedplace = QTextCursor(m_text->document());
    m_focusedplace.setPosition(at);
}

void LeftColumnPlacer::handfocusback()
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

void LeftColumnPlacer::followcaret(leftfield *field)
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

void LeftColumnPlacer::keepchainbefore(int position)
{
    if (m_chain.isEmpty())
        return; // as while a script is filled, before its first pass
    // A paragraph is laid out as a whole, so an edit may move every tag of
    // its own paragraph, even one before the edited position.
    const int from = m_text->document()->findBlock(position).position();
    m_chain.erase(
        std::partition_point(m_chain.begin(), m_chain.end(),
                             [from](const ChainMark &mark) { return mark.position < from; }),
        m_chain.end());
}

void LeftColumnPlacer::rightedited(int position, int removed, int added)
{
    m_layoutbehind = true;
    keepchainbefore(position);
    const int delta = added - removed;
    if (delta == 0 || m_fieldheights.isEmpty())
        return; // also a change of formats alone, which moves no tag
    QHash<int, int> heights;
    heights.reserve(m_fieldheights.size());
    for (auto it = m_fieldheights.cbegin(); it != m_fieldheights.cend(); ++it) {
        if (it.key() < position)
            heights.insert(it.key(), it.value());
        else if (it.key() >= position + removed)
            heights.insert(it.key() + delta, it.value());
    }
    m_fieldheights = std::move(heights);
}

void LeftColumnPlacer::hidefrom(int n, const leftfield *keep)
{
    const bool logs = 2 < scriptglobals::debuglevl;
    for (int i = n; i < m_fields.size(); ++i) {
        if (logs)
            scriptglobals::consoleit(2, QStringLiteral("DOSCAN HIDE Field %1").arg(i));
        if (m_fields.at(i) != keep)
            m_fields.at(i)->hide();
    }
}
