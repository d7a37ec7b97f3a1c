#pragma once

#include "script/scriptformat.h"

#include <QList>
#include <QString>
#include <QStringView>

class ScriptDocument;

// How much text a script window holds while it still answers each key at
// once. At every key Qt lays out the key's whole paragraph again (a stretch
// without a place to break a line in the square of its length) and walks
// every paragraph and line below it; the text is laid out in steps after the
// window shows, each step as long as 200,000 characters or the whole of a
// paragraph. A text beyond these limits is refused before any window is
// made, and a paste that would take a field's text beyond them is refused;
// a paragraph too long is broken as it is read or pasted. The right column
// is kept wide enough that its text is laid out lower than Qt can take
// (narrowestWidth).
namespace TextLimits {

// Characters in one paragraph, and in one stretch of it that has no place to
// break a line (a word). A longer paragraph is broken with line ends, each
// where the last line could break before this length; a longer word is
// broken with line ends at this length. Every character is kept, in order.
constexpr int maxParagraph = 10000;
constexpr int maxWord = 500;
// Lines of a script's or an import's text: its line ends, and a last line
// that has none; an event tag counts as two, for the line ends it stands
// between.
constexpr qsizetype maxLines = 25000;
// Characters of a script's or an import's text, an event tag counting as one.
constexpr qsizetype maxCharacters = 4000000;

// How tall a column's text may be laid out. Qt lays out a text edit's text
// as one page 8,388,607 pixels tall (2^23 - 1: the largest height its layout
// takes for a page); once the text is laid out taller, the layout steps
// after the window shows never end and the window stops answering. The
// margin below that height leaves room for lines taller than the font's
// line spacing (event tags, fallback fonts).
constexpr int maxLayoutHeight = 8000000;

// The narrowest text width, in pixels, at which a text of that many
// characters and paragraphs is laid out lower than maxLayoutHeight, in a
// font of that size (pixels) and line spacing; 0 when even a line for each
// character stays lower. It holds for any text whose
// characters are no wider than the font's size: each paragraph's last line
// apart, a line and the next together hold more than the width less one
// character (a line ends only where the next word does not fit), so the
// lines are at most two for each such width of characters plus one for
// each paragraph.
int narrowestWidth(qsizetype characters, qsizetype paragraphs, int fontPixels, int lineSpacing);

// Why a text is refused ("It has 30,000 lines, more than the 25,000 it may
// have"); empty when it is within the limits.
QString refusal(QStringView text);
// The same for the text a script's body puts into a window.
QString refusal(const QList<scriptformat::BodyItem> &body);

// Why putting a body's runs and records in place of the document's range
// [from, to) is refused ("With it the text would have 25,001 lines, more
// than the 25,000 it may have"); empty when the document stays within the
// limits.
QString insertRefusal(const ScriptDocument &document, int from, int to,
                      const QList<scriptformat::BodyItem> &body);

// Breaks the paragraphs of the document that hold any position from `from`
// to `to` and are too long or hold too long a word, as one edit; how many
// paragraphs it broke.
int breakLongParagraphs(ScriptDocument &document, int from, int to);

} // namespace TextLimits
