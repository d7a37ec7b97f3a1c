#include "script/xmlhelpers.h"

#include "platform/xmldom.h"

#include <algorithm>

namespace scriptglobals {

QString sendtodb(const QString &text)
{
    // Copied in stretches between the characters that change; a text with
    // none is given back as it is.
    QString result;
    const QChar *const chars = text.constData();
    qsizetype from = 0;
    for (qsizetype i = 0, size = text.size(); i < size; ++i) {
        QLatin1String entity;
        switch (chars[i].unicode()) {
        case '&':
            entity = QLatin1String("&amp;");
            break;
        case '\\':
            entity = QLatin1String("\\\\");
            break;
        case '\'':
            entity = QLatin1String("&apos;");
            break;
        case '"':
            entity = QLatin1String("&quot;");
            break;
        case '<':
            entity = QLatin1String("&lt;");
            break;
        case '>':
            entity = QLatin1String("&gt;");
            break;
        default:
            continue;
        }
        if (from == 0)
            result.reserve(size + size / 8);
        result.append(chars + from, i - from).append(entity);
        from = i + 1;
    }
    if (from == 0)
        return text;
    return result.append(chars + from, text.size() - from);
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

QString fromparsedtext(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return result;
}

QString striplowascii(const QString &text)
{
    const auto notallowed = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 && u != '\t' && u != '\n' && u != '\r';
    };
    // Most texts hold none and are given back as they are.
    if (std::none_of(text.cbegin(), text.cend(), notallowed))
        return text;
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!notallowed(c))
            result += c;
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
