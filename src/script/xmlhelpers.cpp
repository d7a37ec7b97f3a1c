#include "script/xmlhelpers.h"

#include "platform/xmldom.h"

#include <algorithm>
#include <array>

namespace scriptglobals {

namespace {

// What sendtodb writes for a character; null for one it keeps as it is.
QLatin1String entityfor(char16_t c)
{
    switch (c) {
    case '&':
        return QLatin1String("&amp;");
    case '\\':
        return QLatin1String("\\\\");
    case '\'':
        return QLatin1String("&apos;");
    case '"':
        return QLatin1String("&quot;");
    case '<':
        return QLatin1String("&lt;");
    case '>':
        return QLatin1String("&gt;");
    default:
        return QLatin1String();
    }
}

// The C0 control characters XML does not allow (all but TAB, LF and CR).
bool notallowed(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 && u != '\t' && u != '\n' && u != '\r';
}

// How many characters from the one at i on form one that XML can hold (one,
// or two for a surrogate pair); 0 when the one at i is none it can.
int heldat(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.unicode() < 0xd800)
        return notallowed(c) ? 0 : 1;
    if (c.isHighSurrogate())
        return i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 0;
    return c.isLowSurrogate() || c.unicode() >= 0xfffe ? 0 : 1;
}

} // namespace

QString sendtodb(const QString &text)
{
    // Copied in stretches between the characters that change; a text with
    // none is given back as it is.
    QString result;
    const QChar *const chars = text.constData();
    qsizetype from = 0;
    for (qsizetype i = 0, size = text.size(); i < size; ++i) {
        const QLatin1String entity = entityfor(chars[i].unicode());
        if (entity.isNull())
            continue;
        if (from == 0)
            result.reserve(size + size / 8);
        result.append(chars + from, i - from).append(entity);
        from = i + 1;
    }
    if (from == 0)
        return text;
    return result.append(chars + from, text.size() - from);
}

void appendtextrun(QString &out, QStringView text)
{
    // Every character a run escapes is at or below the backslash, and every
    // one it drops is a control character or from the surrogates up, so most
    // characters are passed over with one look-up.
    static const std::array<bool, '\\' + 1> changes = [] {
        std::array<bool, '\\' + 1> table{};
        for (char16_t c = 0; c < table.size(); ++c)
            table[c] = !entityfor(c).isNull() || notallowed(QChar(c));
        return table;
    }();
    const char16_t *const chars = text.utf16();
    qsizetype from = 0;
    for (qsizetype i = 0, size = text.size(); i < size; ++i) {
        const char16_t c = chars[i];
        if (c < changes.size() ? !changes[c] : c < 0xd800)
            continue;
        const int held = c < changes.size() ? 0 : heldat(text, i);
        if (held) {
            i += held - 1;
            continue;
        }
        const QLatin1String entity = entityfor(c);
        out.append(text.mid(from, i - from)).append(entity); // a character XML cannot hold goes
        from = i + 1;
    }
    out.append(text.mid(from));
}

QString getfromdb(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    result.replace(QLatin1String("&quot;"), QLatin1String("\""));
    result.replace(QLatin1String("&apos;"), QLatin1String("'"));
    result.replace(QLatin1String("&lt;"), QLatin1String("<"));
    result.replace(QLatin1String("&gt;"), QLatin1String(">"));
    result.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return result;
}

QString fromparsedtext(QString text)
{
    // Each doubled backslash becomes one, in one pass and in place: every
    // text run of an opened script comes through here, most of them new
    // strings of their own. A lone character is found faster than a pair,
    // and most runs hold no backslash at all.
    const auto doubled = [&text](qsizetype from) {
        const QStringView view(text);
        for (qsizetype at = view.indexOf(u'\\', from); at >= 0; at = view.indexOf(u'\\', at + 1)) {
            if (at + 1 < view.size() && view[at + 1] == u'\\')
                return at;
        }
        return qsizetype(-1);
    };
    qsizetype at = doubled(0);
    if (at < 0)
        return text;
    QChar *const chars = text.data();
    qsizetype to = at + 1;
    qsizetype from = at + 2;
    for (at = doubled(from); at >= 0; at = doubled(from)) {
        std::copy(chars + from, chars + at + 1, chars + to);
        to += at + 1 - from;
        from = at + 2;
    }
    std::copy(chars + from, chars + text.size(), chars + to);
    text.truncate(to + text.size() - from);
    return text;
}

QString striplowascii(const QString &text)
{
    qsizetype i = 0;
    for (int held; i < text.size() && (held = heldat(text, i)) > 0;)
        i += held;
    // Most texts hold none and are given back as they are.
    if (i == text.size())
        return text;
    QString result;
    result.reserve(text.size());
    result.append(QStringView(text).first(i));
    while (i < text.size()) {
        const int held = heldat(text, i);
        result.append(QStringView(text).mid(i, held));
        i += qMax(held, 1);
    }
    return result;
}

QString findnodetotext(const XmlNode &node, const QString &name)
{
    if (node.isNull())
        return QString();
    const XmlNode hit = node.firstDescendant(name);
    return hit.isNull() ? QString() : hit.text();
}

bool isitxml(const QString &text)
{
    try {
        XmlDocument::parse(text);
        return true;
    } catch (const XmlException &) {
        return false;
    }
}

} // namespace scriptglobals
