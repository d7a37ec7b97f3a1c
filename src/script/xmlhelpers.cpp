#include "script/xmlhelpers.h"

#include "platform/xmldom.h"

namespace scriptglobals {

QString sendtodb(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            result += QLatin1String("&amp;");
            break;
        case '\\':
            result += QLatin1String("\\\\");
            break;
        case '\'':
            result += QLatin1String("&apos;");
            break;
        case '"':
            result += QLatin1String("&quot;");
            break;
        case '<':
            result += QLatin1String("&lt;");
            break;
        case '>':
            result += QLatin1String("&gt;");
            break;
        default:
            result += c;
        }
    }
    return result;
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
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            continue;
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
