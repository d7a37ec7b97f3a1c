#include "editor/spellwords.h"

namespace {

// The code point at i and how many UTF-16 units it takes.
char32_t codepointat(QStringView text, int i, int *units)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *units = 1;
    return c.unicode();
}

// The code point that ends just before i and how many UTF-16 units it takes.
char32_t codepointbefore(QStringView text, int i, int *units)
{
    const QChar c = text.at(i - 1);
    if (c.isLowSurrogate() && i >= 2 && text.at(i - 2).isHighSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(text.at(i - 2), c);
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

// Whether an apostrophe at i, of units length, joins two parts of a word.
bool joins(QStringView text, int i, int units)
{
    int next = 1;
    int previous = 1;
    return i > 0 && i + units < text.size() && iswordpart(codepointbefore(text, i, &previous)) &&
           iswordpart(codepointat(text, i + units, &next));
}

// Where the word holding position i starts, or i when no word runs through
// it: which characters belong to a word is decided by their neighbours alone,
// so the walk need not start from the beginning of the text.
int wordstart(QStringView text, int i)
{
    // Never between the two halves of a character.
    if (i > 0 && i < text.size() && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate())
        --i;
    while (i > 0) {
        int units = 1;
        const char32_t c = codepointbefore(text, i, &units);
        if (!iswordpart(c) && !(isapostrophe(c) && joins(text, i - units, units)))
            break;
        i -= units;
    }
    return i;
}

} // namespace

SpellWords::SpellWords(QStringView text, int from)
    : m_text(text), m_from(from), m_at(wordstart(text, qBound(0, from, int(text.size()))))
{
}

SpellWord SpellWords::next()
{
    const int size = int(m_text.size());
    while (m_at < size) {
        int units = 1;
        if (!iswordpart(codepointat(m_text, m_at, &units))) {
            m_at += units;
            continue;
        }
        const int start = m_at;
        bool hasdigit = false;
        while (m_at < size) {
            const char32_t c = codepointat(m_text, m_at, &units);
            if (iswordpart(c)) {
                hasdigit = hasdigit || QChar::isDigit(c);
                m_at += units;
                continue;
            }
            // An apostrophe joins only when a letter or digit follows it.
            if (isapostrophe(c) && joins(m_text, m_at, units)) {
                m_at += units;
                continue;
            }
            break;
        }
        if (m_at > m_from && !hasdigit)
            return {start, m_at - start};
    }
    return {};
}
