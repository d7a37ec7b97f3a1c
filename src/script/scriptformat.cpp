#include "script/scriptformat.h"

#include "platform/xmldom.h"
#include "script/xmlhelpers.h"
#include "shell/foundation/numbers.h"

namespace scriptformat {

QString textrun(const QString &escapedText)
{
    return QStringLiteral("<tarvotext><text>") + escapedText + QStringLiteral("</text></tarvotext>");
}

QList<BodyItem> readbody(const XmlNode &root)
{
    QList<BodyItem> items;
    for (XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue; // text, CDATA or comments between the items are no item
        if (child.name().compare(runElement, Qt::CaseInsensitive) == 0) {
            items.append({BodyItem::Run,
                          scriptglobals::fromparsedtext(
                              scriptglobals::findnodetotext(child, runTextElement)),
                          QString()});
        } else {
            items.append({BodyItem::Record, child.toString(), recordkind(child)});
        }
    }
    return items;
}

QString recordkind(const XmlNode &record)
{
    return scriptglobals::findnodetotext(record, typeElement);
}

QString eventtype(const XmlNode &record)
{
    return record.firstChild().text();
}

qint64 recordseconds(const XmlNode &tagrecord)
{
    qint64 sum = 0;
    for (XmlNode child = tagrecord.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString type = scriptglobals::findnodetotext(child, typeElement);
        if (type.compare(QLatin1String("PKG"), Qt::CaseInsensitive) == 0 ||
            type.compare(QLatin1String("SOT"), Qt::CaseInsensitive) == 0)
            sum += Numbers::val(scriptglobals::findnodetotext(child, QStringLiteral("seconds")));
    }
    return sum;
}

} // namespace scriptformat
