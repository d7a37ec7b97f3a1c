#pragma once

#include <QtGlobal>
#include <vector>

class QTextDocument;

// The words of a document, counted per paragraph and kept up to date edit by
// edit: only the paragraphs an edit touched are counted again, so a keystroke
// costs the same in a long script as in a short one. Words never run across
// a paragraph end, so the sum of the paragraphs is the count of the whole
// text (timing::countwordsin). Edits are only noted as they come, and
// counted when the words are asked for: filling a script edit by edit then
// counts each paragraph once.
class WordTally
{
public:
    explicit WordTally(const QTextDocument *document);

    int words() const;
    // Characters removed and added at a position, as QTextDocument's
    // contentsChange reports an edit.
    void edited(int position, int removed, int added);

private:
    void countall() const;
    void countedited() const;

    const QTextDocument *m_document;
    // Counted on demand, hence mutable.
    mutable std::vector<int> m_paragraphs; // words per block, by block number
    mutable qint64 m_total = 0;
    // The range of the text, in its positions now, that the edits since the
    // last count touched; from > to when there were none.
    mutable int m_editedfrom = 0;
    mutable int m_editedto = -1;
};
