#include "editor/spellwords.h"

namespace {

// The code point at i and how many UTF-16 units it takes.
char32_t codepointat(const QString &text, int i, int *units)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *units = 1;
    return c.unicode();
}

bool iswordpart(char32_t c)
{
    return QChar::isLetter(c) || QChar::isMark(c) || QChar::isDigit(c);
}

bool isapostrophe(char32_t c)
{
    return c == U'\'' || c == U'\u2019';
}

} // namespace

SpellWord nextspellword(const QString &text, int from)
{
    // Words are found from the start of the text, so that a position inside
    // a word never cuts it; only the words ending after from are returned.
    const int size = text.size();
    int i = 0;
    while (i < size) {
        int units = 1;
        if (!iswordpart(codepointat(text, i, &units))) {
            i += units;
            continue;
        }
        const int start = i;
        bool hasdigit = false;
        while (i < size) {
            const char32_t c = codepointat(text, i, &units);
            if (iswordpart(c)) {
                hasdigit = hasdigit || QChar::isDigit(c);
                i += units;
                continue;
            }
            // An apostrophe joins only when a letter or digit follows it.
            int next = 1;
            if (isapostrophe(c) && i + units < size &&
                iswordpart(codepointat(text, i + units, &next))) {
                i += units;
                continue;
            }
            break;
        }
        if (i > from && !hasdigit)
            return {start, i - start};
    }
    return {};
}
