#pragma once

#include <QtGlobal>
#include <vector>

class QTextDocument;

// The words of a document, counted per paragraph and kept up to date edit by
// edit: only the paragraphs an edit touched are counted again, so a keystroke
// costs the same in a long script as in a short one. Words never run across
// a paragraph end, so the sum of the paragraphs is the count of the whole
// text (timing::countwordsin).
class WordTally
{
public:
    explicit WordTally(const QTextDocument *document);

    int words() const { return int(m_total); }
    // Characters removed and added at a position, as QTextDocument's
    // contentsChange reports an edit.
    void edited(int position, int removed, int added);

private:
    void countall();

    const QTextDocument *m_document;
    std::vector<int> m_paragraphs; // words per block, by block number
    qint64 m_total = 0;
};
