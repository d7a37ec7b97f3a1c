#include "platform/plainxml.h"

#include <QVarLengthArray>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// XML 1.0 characters, less the controls and noncharacters a reader may refuse
// or only discourage: the subset needs no reader's leniency.
bool allowed(char32_t c)
{
    if (c < 0x20)
        return c == 0x9 || c == 0xA || c == 0xD;
    if (c < 0x7F)
        return true;
    if (c < 0xA0)
        return false;
    if (c <= 0xD7FF)
        return true;
    if (c >= 0xE000 && c <= 0xFFFD)
        return c < 0xFDD0 || c > 0xFDEF;
    return c >= 0x10000 && c <= 0x10FFFF && (c & 0xFFFE) != 0xFFFE;
}

#if defined(__SSE2__)
__m128i load(const unsigned char *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

// Which bytes lie from low to high, as bytes of all ones: shifted so that low
// becomes the least signed byte, the range is one signed comparison.
__m128i within(__m128i bytes, char low, char high)
{
    const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(char(0x80 - low)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(char(0x80 + (high - low) + 1)));
}
#endif

// ASCII that text takes as it is: the bulk of a script, passed over in one
// tight loop. "]" and ">" are left to the full check of "]]>".
constexpr auto plaintext = [] {
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x7F; ++c)
        table[c] = c != '<' && c != '&' && c != '>' && c != ']';
    table['\t'] = table['\n'] = table['\r'] = true;
    return table;
}();

// The first byte from p on that plain text does not take as it is, or end.
const unsigned char *plainrun(const unsigned char *p, const unsigned char *end)
{
#if defined(__SSE2__)
    // Sixteen bytes at a time, once the first byte shows a run at all (between
    // two tags there is none). Compared as signed, the bytes from 0x80 on are
    // below the space with the controls; the blanks among those stop a block,
    // not the run.
    const auto same = [](__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
    while (end - p >= 16) {
        if (!plaintext[*p])
            return p;
        const __m128i bytes = load(p);
        __m128i stop = _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)), same(bytes, 0x7F));
        // "<" and ">" differ only in the bit 0x02.
        stop = _mm_or_si128(stop, same(_mm_or_si128(bytes, _mm_set1_epi8(0x02)), '>'));
        stop = _mm_or_si128(stop, _mm_or_si128(same(bytes, '&'), same(bytes, ']')));
        const unsigned mask = unsigned(_mm_movemask_epi8(stop));
        if (!mask) {
            p += 16;
            continue;
        }
        p += std::countr_zero(mask);
        if (!plaintext[*p])
            return p;
        ++p; // a blank
    }
#endif
    while (p < end && plaintext[*p])
        ++p;
    return p;
}

unsigned char lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// What an ASCII name's bytes may be: a letter or "_" first, then also digits,
// "-" and ".".
enum NameClass : unsigned char { NameStart = 1, NameChar = 2 };
constexpr auto nameclass = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')
            table[c] = NameStart | NameChar;
        else if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            table[c] = NameChar;
    }
    return table;
}();

bool namestart(unsigned char c)
{
    return nameclass[c] & NameStart;
}

bool namechar(unsigned char c)
{
    return nameclass[c] & NameChar;
}

// The first byte from p on that a name does not take, or end: sixteen bytes
// at a time where there are as many, since every tag holds a name.
const unsigned char *nameend(const unsigned char *p, const unsigned char *end)
{
#if defined(__SSE2__)
    while (end - p >= 16) {
        const __m128i bytes = load(p);
        const __m128i letter = within(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 'z');
        const __m128i digit = within(bytes, '0', '9');
        const __m128i mark =
            _mm_or_si128(within(bytes, '-', '.'), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_')));
        const __m128i taken = _mm_or_si128(_mm_or_si128(letter, digit), mark);
        if (const unsigned stop = ~unsigned(_mm_movemask_epi8(taken)) & 0xFFFFu)
            return p + std::countr_zero(stop);
        p += 16;
    }
#endif
    while (p < end && namechar(*p))
        ++p;
    return p;
}

// Whether the bytes from p on begin with a name that stands before p in the
// same text, as an open element's name stands before its end tag.
bool startswithname(const unsigned char *p, const unsigned char *end, QByteArrayView name)
{
#if defined(__SSE2__)
    // In one block where both have sixteen bytes: the name's are before p's.
    if (name.size() <= 16 && end - p >= 16) {
        const auto bytes = reinterpret_cast<const unsigned char *>(name.data());
        const unsigned same = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(load(p), load(bytes))));
        const unsigned wanted = (1u << name.size()) - 1;
        return (same & wanted) == wanted;
    }
#endif
    return end - p >= name.size() && std::memcmp(p, name.data(), size_t(name.size())) == 0;
}

class Scanner
{
public:
    explicit Scanner(QByteArrayView bytes)
        : p(reinterpret_cast<const unsigned char *>(bytes.data())), end(p + bytes.size())
    {
    }

    bool document()
    {
        if (take("<?xml") && !declaration())
            return false;
        space();
        if (take("<!DOCTYPE")) {
            QByteArrayView type;
            if (!space() || !name(type))
                return false;
            space();
            if (!take('>'))
                return false;
            space();
        }
        QVarLengthArray<QByteArrayView, 32> open;
        if (!at('<') || !starttag(open))
            return false;
        while (!open.isEmpty()) {
            p = plainrun(p, end);
            if (p >= end)
                return false;
            if (*p == '<') {
                if (p + 1 < end && p[1] == '/') {
                    if (!endtag(open))
                        return false;
                } else if (!starttag(open)) {
                    return false;
                }
            } else if (*p == '&') {
                if (!reference())
                    return false;
            } else if (!character(true)) {
                return false;
            }
        }
        space();
        return p == end;
    }

private:
    bool at(char c) const { return p < end && *p == static_cast<unsigned char>(c); }
    bool take(char c)
    {
        if (!at(c))
            return false;
        ++p;
        return true;
    }
    bool take(const char *word)
    {
        const size_t size = std::strlen(word);
        if (size_t(end - p) < size || std::memcmp(p, word, size) != 0)
            return false;
        p += size;
        return true;
    }
    bool space()
    {
        const unsigned char *from = p;
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
        return p != from;
    }
    bool equals()
    {
        space();
        const bool found = take('=');
        space();
        return found;
    }

    // ASCII names only, none in the reserved "xml" family.
    bool name(QByteArrayView &found)
    {
        const unsigned char *from = p;
        if (p >= end || !namestart(*p))
            return false;
        p = nameend(p + 1, end);
        found = QByteArrayView(from, p - from);
        return !(found.size() >= 3 && (from[0] | 0x20) == 'x' && (from[1] | 0x20) == 'm' &&
                 (from[2] | 0x20) == 'l');
    }

    // One character of text or of an attribute value; in text, the "]]>"
    // that only CDATA may hold is refused.
    bool character(bool intext)
    {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            if (lead == '<' || lead == '&' || !allowed(lead))
                return false;
            if (intext && lead == '>' && p[-1] == ']' && p[-2] == ']')
                return false;
            ++p;
            return true;
        }
        int more;
        char32_t c, least;
        if ((lead & 0xE0) == 0xC0) {
            more = 1, c = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2, c = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3, c = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (p[i] & 0x3F);
        }
        if (c < least || (c >= 0xD800 && c <= 0xDFFF) || !allowed(c))
            return false;
        p += more + 1;
        return true;
    }

    bool reference()
    {
        ++p; // '&'
        if (take('#')) {
            const bool hex = take('x');
            char32_t value = 0;
            int digits = 0;
            for (; p < end; ++p, ++digits) {
                int digit;
                if (*p >= '0' && *p <= '9')
                    digit = *p - '0';
                else if (hex && (*p | 0x20) >= 'a' && (*p | 0x20) <= 'f')
                    digit = (*p | 0x20) - 'a' + 10;
                else
                    break;
                value = value * (hex ? 16 : 10) + char32_t(digit);
                if (value > 0x10FFFF)
                    return false;
            }
            return digits > 0 && take(';') && allowed(value);
        }
        if (p >= end)
            return false;
        switch (*p) {
        case 'a':
            return take("amp;") || take("apos;");
        case 'l':
            return take("lt;");
        case 'g':
            return take("gt;");
        case 'q':
            return take("quot;");
        default:
            return false;
        }
    }

    bool starttag(QVarLengthArray<QByteArrayView, 32> &open)
    {
        ++p; // '<'
        QByteArrayView element;
        bool closed = false;
        // Most tags of a script end right after the name.
        if (!name(element) || !(take('>') || attributes(closed)))
            return false;
        if (!closed)
            open.append(element);
        return true;
    }

    // The rest of a start tag after its name; closed when it ends in "/>".
    // Out of line, so that the tag without it, as most are, is read inline.
    Q_NEVER_INLINE bool attributes(bool &closed)
    {
        QVarLengthArray<QByteArrayView, 8> seen;
        for (;;) {
            const bool gap = space();
            if (take("/>")) {
                closed = true;
                return true;
            }
            if (take('>'))
                return true;
            QByteArrayView attribute;
            if (!gap || !name(attribute))
                return false;
            for (const QByteArrayView &before : std::as_const(seen)) {
                if (before == attribute)
                    return false;
            }
            seen.append(attribute);
            if (!equals() || !value())
                return false;
        }
    }

    bool endtag(QVarLengthArray<QByteArrayView, 32> &open)
    {
        p += 2; // "</"
        // The open element's name was checked when it opened: the end tag
        // must hold the same bytes, and its name end there.
        const QByteArrayView element = open.last();
        if (!startswithname(p, end, element))
            return false;
        p += element.size();
        if (p < end && namechar(*p))
            return false;
        space();
        open.removeLast();
        return take('>');
    }

    bool value()
    {
        if (!at('"') && !at('\''))
            return false;
        const unsigned char quote = *p++;
        while (p < end && *p != quote) {
            if (*p == '&' ? !reference() : !character(false))
                return false;
        }
        return take(char(quote));
    }

    // A quoted word; letters compared ignoring case when asked.
    bool quoted(const char *word, bool anycase = false)
    {
        const unsigned char *from = p;
        if (!at('"') && !at('\''))
            return false;
        const unsigned char quote = *p++;
        for (const char *w = word; *w; ++w, ++p) {
            if (p >= end || (anycase ? lower(*p) != lower(*w) : *p != *w)) {
                p = from;
                return false;
            }
        }
        if (take(char(quote)))
            return true;
        p = from;
        return false;
    }

    // After "<?xml": version 1.0, UTF-8 if an encoding is named, and any
    // standalone answer.
    bool declaration()
    {
        if (!space() || !take("version") || !equals() || !quoted("1.0"))
            return false;
        bool gap = space();
        if (gap && take("encoding")) {
            if (!equals() || !quoted("utf-8", true))
                return false;
            gap = space();
        }
        if (gap && take("standalone")) {
            if (!equals() || !(quoted("yes") || quoted("no")))
                return false;
            space();
        }
        return take("?>");
    }

    const unsigned char *p;
    const unsigned char *const end;
};

} // namespace

bool isPlainXml(QByteArrayView utf8)
{
    return Scanner(utf8).document();
}
