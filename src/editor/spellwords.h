#pragma once

#include <QStringView>

// Where the words to spell-check stand in a text. A word is a run of letters
// (any script, with their combining marks), joined across an apostrophe that
// stands between two letters ("don't", "l’homme"). Anything else ends a word:
// blanks, punctuation, hyphens and the U+FFFC of an event tag. Runs that hold
// a digit ("2nd", "MP3") are passed over, since no dictionary lists them.
struct SpellWord {
    int start = -1; // UTF-16 position, -1 when there is no word
    int length = 0;

    bool isValid() const { return start >= 0; }
};

// The words of a text in order, found in one walk forward from a position.
// The first is the first word that ends after that position: a word the
// position falls inside is found whole. The text must outlive the walk.
class SpellWords
{
public:
    SpellWords(QStringView text, int from);

    // The next word; an invalid one once the text has no more.
    SpellWord next();

private:
    QStringView m_text;
    int m_from;
    int m_at; // where the walk goes on
};
