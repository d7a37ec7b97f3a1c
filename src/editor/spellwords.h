#pragma once

#include <QString>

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

// The first word that ends after position from: a word that from falls
// inside is found whole.
SpellWord nextspellword(const QString &text, int from);
