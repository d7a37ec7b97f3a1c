#include "platform/plainxml.h"

#include <QVarLengthArray>
#include <array>
#include <cstring>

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

// ASCII that text takes as it is: the bulk of a script, passed over in one
// tight loop. "]" and ">" are left to the full check of "]]>".
constexpr auto plaintext = [] {
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x7F; ++c)
        table[c] = c != '<' && c != '&' && c != '>' && c != ']';
    table['\t'] = table['\n'] = table['\r'] = true;
    return table;
}();

unsigned char lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

bool namestart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool namechar(unsigned char c)
{
    return namestart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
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
            while (p < end && plaintext[*p])
                ++p;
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
        while (p < end && namechar(*p))
            ++p;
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
        for (const char *entity : {"amp;", "lt;", "gt;", "quot;", "apos;"}) {
            if (take(entity))
                return true;
        }
        return false;
    }

    bool starttag(QVarLengthArray<QByteArrayView, 32> &open)
    {
        ++p; // '<'
        QByteArrayView element;
        if (!name(element))
            return false;
        QVarLengthArray<QByteArrayView, 8> attributes;
        for (;;) {
            const bool gap = space();
            if (take("/>"))
                return true;
            if (take('>')) {
                open.append(element);
                return true;
            }
            QByteArrayView attribute;
            if (!gap || !name(attribute))
                return false;
            for (const QByteArrayView &before : std::as_const(attributes)) {
                if (before == attribute)
                    return false;
            }
            attributes.append(attribute);
            if (!equals() || !value())
                return false;
        }
    }

    bool endtag(QVarLengthArray<QByteArrayView, 32> &open)
    {
        p += 2; // "</"
        QByteArrayView element;
        if (!name(element) || element != open.last())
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
