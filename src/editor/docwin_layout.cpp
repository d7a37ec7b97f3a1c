// The left-column layout pass: one left field beside each event tag in view.
#include "editor/docwin.h"

#include "editor/columnsplitter.h"
#include "editor/qzwg.h"
#include "platform/debuglog.h"
#include "script/textsurface.h"
#include "shell/foundation/scriptglobals.h"
#include "videocolumn/leftfield.h"

#include <QAbstractTextDocumentLayout>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <limits>
#include <utility>

namespace {
constexpr int nofield = std::numeric_limits<int>::min();
} // namespace

leftfield *docwin::newleftfield()
{
    auto *field = new leftfield(m_leftcolumn);
    field->amrefreshing = true;
    field->setTextSize(WGMain->TextSize());
    field->setTextFont(WGMain->TextFont());
    field->resize(WindowSplitter1->Left() - 15, 0);
    field->document()->setDocumentMargin(3);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setFrameShape(QFrame::NoFrame);
    // Its text area covers it whole: a field moved down by the one above is
    // moved on screen as it is, not painted again with what lies under it.
    field->setAttribute(Qt::WA_OpaquePaintEvent);
    field->parentwin = this;
    field->windowview = [this] { return viewtype; };
    connect(field, &leftfield::focusgained, this, &docwin::leftfieldfocused);
    connect(field, &leftfield::focuslost, this, &docwin::leftfieldunfocused);
    // Its records are the script's: so is its undo history.
    field->setHistory(script());
    connect(field, &leftfield::heightchanged, this, &docwin::fieldresized);
    return field;
}

void docwin::doscan(int start, bool reset)
{
    if (reset)
        mylfields.clear();
    DebugLog::write(QStringLiteral("Doing scan"));
    // A column never shown has no layout: every tag would seem in view.
    if (scriptglobals::doinginsert || isscanning || !WGMain->isVisible())
        return;
    std::optional<PassEnd> end;
    {
        isscanning = true;
        // Cleared on every way out, so one failure cannot stop all later passes.
        const auto done = qScopeGuard([this] { isscanning = false; });
        end = placefields(start == 0 ? -1 : start, 0, nofield);
        m_lastpass = passinputs();
    }
    // Outside the pass: a smaller scroll range may move the view, and the
    // pass that this runs places the fields anew.
    if (end)
        fitscrollroom(*end);
}

void docwin::scanafteredit()
{
    m_scandue = true;
    if (!m_layoutbehind)
        rightlaidout();
}

void docwin::rightlaidout()
{
    m_layoutbehind = false;
    if (std::exchange(m_scandue, false))
        doscan(0, false);
}

void docwin::fieldresized(leftfield *field)
{
    const qsizetype index = mylfields.indexOf(field);
    const bool current = m_lastpass && *m_lastpass == passinputs();
    if (index < 0 || !current || !field->isVisible() || field->parentwgobj.isNull()) {
        doscan(0, false);
        return;
    }
    DebugLog::write(QStringLiteral("Doing scan"));
    if (scriptglobals::doinginsert || isscanning || !WGMain->isVisible())
        return;
    std::optional<PassEnd> end;
    bool abovechanged = false;
    {
        isscanning = true;
        const auto done = qScopeGuard([this] { isscanning = false; });
        // The fields above keep their tags and places; a whole pass would
        // still ask them to render, which may change one of them.
        for (qsizetype i = 0; i < index && !abovechanged; ++i) {
            leftfield *above = mylfields.at(i);
            const QRect was = above->geometry();
            if (above != curselfield)
                above->renderfromparent();
            abovechanged = above->geometry() != was;
        }
        if (!abovechanged) {
            // Its top is where the last pass put it: the chain above is unchanged.
            end = placefields(field->parentwgobj.Offset() - 1, int(index),
                              field->y() + scriptglobals::deffontsize - 30);
            m_lastpass = passinputs();
        }
    }
    if (abovechanged)
        doscan(0, false);
    else if (end)
        fitscrollroom(*end);
}

docwin::PassInputs docwin::passinputs() const
{
    const QTextDocument *text = WGMain->document();
    return {m_rightedits,
            WGMain->verticalScrollBar()->value(),
            WGMain->size(),
            QSizeF(text->textWidth(), WGMain->TextHeight()),
            text->defaultFont(),
            WindowSplitter1->Left(),
            scriptglobals::deffontsize,
            viewtype};
}

// Fields are pushed below each other, so near the end of the text they can
// run past it: the column scrolls on until the last field is in view.
void docwin::fitscrollroom(const PassEnd &end)
{
    if (!end.tags) {
        WGMain->setScrollRoom(0);
        return;
    }
    if (!end.last)
        return; // the last tag's field is out of view: nothing to measure
    // Both columns start at the same height: the field's bottom, as a
    // position in the right column's text.
    const int bottom = end.last->y() + end.last->height() - WGMain->viewport()->y() +
                       WGMain->verticalScrollBar()->value();
    WGMain->setScrollRoom(bottom - WGMain->TextHeight());
}

std::optional<docwin::PassEnd> docwin::placefields(int search, int first, int chainbottom)
{
    scriptglobals::consoleit(2, QStringLiteral("DoScan"));

    const int height = WGMain->height();
    // The last position in view: a tag after it is below the view, which is
    // known without laying out the text down to the tag. Finding it walks
    // the text from its start, so it is asked only for a tag whose
    // paragraph is not laid out yet.
    std::optional<int> lastinview;
    const auto belowview = [&](int position) {
        if (WGMain->document()->findBlock(position).layout()->lineCount() > 0)
            return false;
        if (!lastinview)
            lastinview = WGMain->CharPosAtXY(WGMain->width(), height);
        return position > *lastinview;
    };
    // chainbottom: the bottom of the field before, which pushes the next one
    // down; for a tag above the view, where its field would end, from its
    // last height.
    PassEnd end;
    int n = first;
    // Only a whole pass keeps the chain's marks; a partial one may change
    // what they hold.
    const bool whole = search < 0 && first == 0 && chainbottom == nofield;
    const int scroll = WGMain->verticalScrollBar()->value();
    PassInputs key = passinputs();
    key.scroll = 0;
    key.edits = 0;
    key.textsize.setHeight(0);
    if (!whole || m_chainkey != key)
        m_chain.clear();
    m_chainkey = whole ? std::optional(key) : std::nullopt;
    const auto todoc = [scroll](int y) { return y == nofield ? nofield : y + scroll; };
    // Tags whose fields all end above the view, before the first tag in
    // view, get no field: the walk goes on from the last of them.
    qsizetype index = 0;
    if (whole) {
        index = std::partition_point(m_chain.cbegin(), m_chain.cend(),
                                     [scroll](const ChainMark &mark) {
                                         return mark.y < scroll && mark.reach <= scroll;
                                     }) -
                m_chain.cbegin();
        if (index > 0) {
            const ChainMark &from = m_chain.at(index - 1);
            search = from.position;
            chainbottom = from.after == nofield ? nofield : from.after - scroll;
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
    // A tag's position is looked up in the text: once a tag.
    int position = search;
    for (VovuRudirObject tag = WGMain->FindNextObject(search); !tag.isNull();
         tag = WGMain->FindNextObject(position)) {
        position = tag.Offset();
        end.tags = true;
        end.last = nullptr;
        if (belowview(position)) {
            hidefrom(n);
            return std::nullopt;
        }
        const int y = WGMain->CharPosToY(position);
        if (y > height) {
            hidefrom(n);
            return std::nullopt;
        }
        // Both columns start at the same height, so a tag's y is its field's
        // top, unless the field above reaches further down.
        int top = y;
        if (chainbottom != nofield)
            top = qMax(top, chainbottom - scriptglobals::deffontsize + 30);
        if (y < 0) {
            // A tag above the view gets a field only when its field, pushed
            // down by those above it, still reaches into the view.
            const int known = m_fieldheights.value(position, -1);
            chainbottom = known < 0 ? nofield : top + known;
            if (known < 0 || chainbottom <= 0) {
                mark(position, y);
                continue;
            }
        }
        scriptglobals::consoleit(2, QStringLiteral("DOSCAN %1 %2").arg(y).arg(height));

        leftfield *field = mylfields.value(n);
        const bool created = !field;
        if (created)
            field = newleftfield();
        // The focused field already shows its tag's record (its edits are
        // the record's), unless it is about to stand for another tag.
        const bool rebound = !created && !(field->parentwgobj == tag);
        field->parentwgobj = tag;
        if (created)
            mylfields.append(field);

        const QRect wanted(10, top, WindowSplitter1->Left() - 15, field->height());
        if (field->geometry() != wanted)
            field->setGeometry(wanted);
        field->amrefreshing = false;
        if (field != curselfield || rebound)
            field->renderfromparent();
        if (!field->isVisible()) {
            field->show();
            field->ReFresh();
        }
        m_fieldheights.insert(position, field->height());
        chainbottom = field->y() + field->height();
        mark(position, y);
        end.last = field;
        ++n;
    }
    hidefrom(n);
    return end;
}

void docwin::keepchainbefore(int position)
{
    if (m_chain.isEmpty())
        return; // as while a script is filled, before its first pass
    // A paragraph is laid out as a whole, so an edit may move every tag of
    // its own paragraph, even one before the edited position.
    const int from = WGMain->document()->findBlock(position).position();
    m_chain.erase(
        std::partition_point(m_chain.begin(), m_chain.end(),
                             [from](const ChainMark &mark) { return mark.position < from; }),
        m_chain.end());
}

void docwin::rightedited(int position, int removed, int added)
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

void docwin::hidefrom(int n)
{
    for (int i = n; i < mylfields.size(); ++i) {
        scriptglobals::consoleit(2, QStringLiteral("DOSCAN HIDE Field %1").arg(i));
        mylfields.at(i)->hide();
    }
}
