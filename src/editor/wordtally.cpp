#include "editor/wordtally.h"

#include "script/timing.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <numeric>

WordTally::WordTally(const QTextDocument *document) : m_document(document)
{
    countall();
}

int WordTally::words() const
{
    countedited();
    return int(m_total);
}

void WordTally::countall() const
{
    // The whole text in one copy, cut at its paragraph ends, costs far less
    // than a copy of each block's text; a text with frames (tables), which
    // mark their edges in the text, is counted block by block.
    if (m_document->rootFrame()->childFrames().isEmpty()) {
        m_paragraphs = timing::countparagraphwords(m_document->toRawText());
        if (qsizetype(m_paragraphs.size()) == m_document->blockCount()) {
            m_total = std::accumulate(m_paragraphs.begin(), m_paragraphs.end(), qint64(0));
            return;
        }
    }
    m_paragraphs.clear();
    m_paragraphs.reserve(size_t(m_document->blockCount()));
    m_total = 0;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        m_paragraphs.push_back(timing::countwordsin(block.text()));
        m_total += m_paragraphs.back();
    }
}

void WordTally::edited(int position, int removed, int added)
{
    if (m_editedfrom > m_editedto) {
        m_editedfrom = position;
        m_editedto = position + added;
        return;
    }
    // What was touched before moves with the text after the edit, or ends
    // where the edit's new text ends when its end was removed.
    int to = m_editedto;
    if (to >= position)
        to = to >= position + removed ? to + added - removed : position + added;
    m_editedfrom = qMin(m_editedfrom, position);
    m_editedto = qMax(to, position + added);
}

void WordTally::countedited() const
{
    if (m_editedfrom > m_editedto)
        return;
    const int position = m_editedfrom;
    const int end = m_editedto;
    m_editedfrom = 0;
    m_editedto = -1;
    // The blocks before the edited range and after it are the same blocks
    // before and after; the ones between, however many there were, are
    // replaced by the ones that cover the range now.
    const auto blockat = [this](int at) {
        const QTextBlock block = m_document->findBlock(at);
        return block.isValid() ? block : m_document->lastBlock();
    };
    const QTextBlock first = blockat(position);
    const int from = first.blockNumber();
    const int to = blockat(end).blockNumber();
    if (from == 0 && to == m_document->blockCount() - 1) {
        countall(); // a filled document
        return;
    }
    const qsizetype before = qsizetype(m_paragraphs.size());
    const qsizetype replaced = (to - from + 1) + (before - m_document->blockCount());
    if (from < 0 || replaced < 1 || from + replaced > before) {
        countall(); // edits that do not fit what was counted
        return;
    }
    std::vector<int> now;
    now.reserve(size_t(to - from + 1));
    QTextBlock block = first;
    for (int n = from; n <= to && block.isValid(); ++n, block = block.next())
        now.push_back(timing::countwordsin(block.text()));
    const auto start = m_paragraphs.begin() + from;
    for (auto old = start; old != start + replaced; ++old)
        m_total -= *old;
    for (const int words : now)
        m_total += words;
    if (qsizetype(now.size()) == replaced) {
        std::copy(now.begin(), now.end(), start);
    } else {
        m_paragraphs.erase(start, start + replaced);
        m_paragraphs.insert(m_paragraphs.begin() + from, now.begin(), now.end());
    }
    if (qsizetype(m_paragraphs.size()) != m_document->blockCount())
        countall();
}
