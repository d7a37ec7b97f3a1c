#include "editor/wordtally.h"

#include "script/timing.h"

#include <QTextBlock>
#include <QTextDocument>

WordTally::WordTally(const QTextDocument *document) : m_document(document)
{
    countall();
}

void WordTally::countall()
{
    m_paragraphs.clear();
    m_paragraphs.reserve(size_t(m_document->blockCount()));
    m_total = 0;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        m_paragraphs.push_back(timing::countwordsin(block.text()));
        m_total += m_paragraphs.back();
    }
}

void WordTally::edited(int position, int, int added)
{
    // The blocks before the edit and after it are the same blocks before and
    // after; the ones between, however many there were, are replaced by the
    // ones that cover the edited range now.
    const auto blockat = [this](int at) {
        const QTextBlock block = m_document->findBlock(at);
        return block.isValid() ? block : m_document->lastBlock();
    };
    const QTextBlock first = blockat(position);
    const int from = first.blockNumber();
    const int to = blockat(position + added).blockNumber();
    const qsizetype before = qsizetype(m_paragraphs.size());
    const qsizetype replaced = (to - from + 1) + (before - m_document->blockCount());
    if (from < 0 || replaced < 1 || from + replaced > before) {
        countall(); // an edit that does not fit what was counted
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
