#include "script/scriptformat.h"

#include "platform/xmldom.h"
#include "script/xmlhelpers.h"
#include "shell/foundation/numbers.h"

#include <QRegularExpression>

namespace scriptformat {

QString textrun(const QString &escapedText)
{
    return QStringLiteral("<tarvotext><text>") + escapedText +
           QStringLiteral("</text></tarvotext>");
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

std::optional<qint64> lengthseconds(const QString &length)
{
    static const QRegularExpression minutesandseconds(
        QStringLiteral("^\\s*([0-9]{1,9}):([0-9]{1,2})\\s*$"));
    const QRegularExpressionMatch parts = minutesandseconds.match(length);
    if (!parts.hasMatch())
        return std::nullopt;
    return parts.captured(1).toLongLong() * 60 + parts.captured(2).toLongLong();
}

qint64 recordseconds(const XmlNode &tagrecord)
{
    qint64 sum = 0;
    for (XmlNode child = tagrecord.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString type = scriptglobals::findnodetotext(child, typeElement);
        if (type.compare(QLatin1String("PKG"), Qt::CaseInsensitive) != 0 &&
            type.compare(QLatin1String("SOT"), Qt::CaseInsensitive) != 0)
            continue;
        // The item length the producer gave runs on air, whatever the movie's
        // own length; an event without one (0:00 is what an untouched time
        // field stores) counts its movie's.
        const std::optional<qint64> length =
            lengthseconds(scriptglobals::findnodetotext(child, QStringLiteral("duration")));
        sum += length.value_or(0) > 0
                   ? *length
                   : Numbers::val(scriptglobals::findnodetotext(child, QStringLiteral("seconds")));
    }
    return sum;
}

} // namespace scriptformat
