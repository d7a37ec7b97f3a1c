/*
 * Builds the tags and nested elements of the script XML by joining strings, with no escaping of
 * its own, and reads parsed scripts back. readbody splits a root's element children into decoded
 * text runs and tag records, each record carrying its kind. The text-form readers (recordkindtext,
 * recordevents) scan strings without a parse, so they only find tags written exactly as startTag
 * writes them. lengthseconds and recordseconds turn event lengths into whole seconds.
 */
#include "script/scriptformat.h"

#include "foundation/numbers.h"
#include "platform/xmldom.h"
#include "script/xmlhelpers.h"

#include <algorithm>

namespace scriptformat {

QString startTag(const QString &name)
{
    return QLatin1Char('<') + name + QLatin1Char('>');
}

QString endTag(const QString &name)
{
    return QStringLiteral("</") + name + QLatin1Char('>');
}

QString element(const QString &name, const QString &escapedText)
{
    return startTag(name) + escapedText + endTag(name);
}

QString textrun(const QString &escapedText)
{
    // Nests the text element inside the run element: textrun("a") gives
    // "<tarvotext><text>a</text></tarvotext>".
    return element(runElement, element(textElement, escapedText));
}

QList<BodyItem> readbody(const XmlNode &root)
{
    QList<BodyItem> items;
    for (XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue; // text, CDATA or comments between the items are no item
        if (child.isNamed(runElement, Qt::CaseInsensitive)) {
            items.append(
                {BodyItem::Run,
                 scriptglobals::fromparsedtext(scriptglobals::findnodetotext(child, textElement)),
                 QString(), XmlNode()});
        } else {
            // Any other element counts as a record, whatever its name; its node is kept for the
            // readers that parse its events.
            items.append({BodyItem::Record, QString(), recordkind(child), child});
        }
    }
    return items;
}

QString recordkind(const XmlNode &record)
{
    return scriptglobals::findnodetotext(record, typeElement);
}

QStringView recordkindtext(const QString &record)
{
    static const QString open = startTag(typeElement);
    const qsizetype start = record.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype from = start + open.size();
    // The kind ends at the next '<', so it comes back still escaped; the view points into record,
    // which must outlive it.
    const qsizetype end = record.indexOf(QLatin1Char('<'), from);
    return end < 0 ? QStringView() : QStringView(record).mid(from, end - from);
}

QString recordevents(const QString &record)
{
    static const QString open = startTag(runElement);
    static const QString close = endTag(runElement);
    QString events;
    events.reserve(record.size());
    qsizetype from = 0;
    // Each run from its start tag to the first end tag after it is cut out, so
    // "<a><tarvotext>x</tarvotext><b/></a>" gives "<a><b/></a>". A start tag with no end tag after
    // it stops the cutting and is kept with the rest.
    for (qsizetype at = record.indexOf(open); at >= 0; at = record.indexOf(open, from)) {
        const qsizetype end = record.indexOf(close, at);
        if (end < 0)
            break;
        events += QStringView(record).mid(from, at - from);
        from = end + close.size();
    }
    events += QStringView(record).mid(from);
    return events;
}

QString eventtype(const XmlNode &record)
{
    return record.firstChild().text();
}

std::optional<qint64> lengthseconds(const QString &length)
{
    // Read by hand, not by a regular expression: opening a script reads the
    // length of every clip. Blanks are ASCII white space, digits ASCII.
    const auto blank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const auto digits = [](QStringView part, qsizetype most) {
        return !part.isEmpty() && part.size() <= most &&
               std::all_of(part.begin(), part.end(),
                           [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    QStringView text(length);
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const QStringView minutes = text.first(colon);
    const QStringView seconds = text.sliced(colon + 1);
    // Seconds are not held below 60: "1:75" passes and gives 135, and "1:05" gives 65, while
    // ":05", "1:" or "1:005" give none.
    if (!digits(minutes, 9) || !digits(seconds, 2))
        return std::nullopt;
    // At most nine digits and two: summed as they are, they cannot overflow.
    const auto value = [](QStringView part) {
        qint64 sum = 0;
        for (const QChar c : part)
            sum = sum * 10 + (c.unicode() - u'0');
        return sum;
    };
    return value(minutes) * 60 + value(seconds);
}

qint64 recordseconds(const XmlNode &tagrecord)
{
    qint64 sum = 0;
    for (XmlNode child = tagrecord.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const XmlNode type = child.firstDescendant(typeElement);
        if (!type.hasText(u"PKG", Qt::CaseInsensitive) &&
            !type.hasText(u"SOT", Qt::CaseInsensitive))
            continue;
        // The item length the producer gave runs on air, whatever the movie's
        // own length; an event without one (0:00 is what an untouched time
        // field stores) counts its movie's.
        const std::optional<qint64> length =
            lengthseconds(scriptglobals::findnodetotext(child, durationElement));
        // A length that is missing, malformed or 0:00 falls back to the seconds element, so a PKG
        // with "1:30" adds 90 whatever its seconds say.
        sum += length.value_or(0) > 0
                   ? *length
                   : Numbers::val(scriptglobals::findnodetotext(child, secondsElement));
    }
    return sum;
}

} // namespace scriptformat
