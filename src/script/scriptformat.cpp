#include "script/scriptformat.h"

#include "platform/xmldom.h"
#include "script/xmlhelpers.h"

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

} // namespace scriptformat
