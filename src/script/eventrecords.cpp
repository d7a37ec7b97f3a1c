/*
 * Describes, for each event type, which fields its record holds and whether they sit inside a clip
 * element, and writes and locates records by that one table. write looks the type up with
 * fieldsof, escapes every value with fieldtext and nests the elements. holder finds where those
 * same fields stand in a parsed record, so writing and reading follow the same layout.
 */
#include "script/eventrecords.h"

#include "platform/xmldom.h"
#include "script/scriptformat.h"
#include "script/xmlhelpers.h"

namespace eventrecords {

namespace {

const QList<EventFields> &table()
{
    // V/O, SOT and PKG share this list; BOX also goes in a clip element but has its own fields.
    static const QStringList clip{"name",    "displayname", "volume",   "path",
                                  "id",      "mosid",       "duration", "frames",
                                  "seconds", "thumbpos",    "thumbdata"};
    // Built once on the first call; each list's order is the order write puts the fields out.
    static const QList<EventFields> types{
        {"V/O", true, clip},
        {"SOT", true, clip},
        {"PKG", true, clip},
        {"BOX",
         true,
         {"name", "graphictype", "graphictypeindex", "displayname", "volume", "path", "id", "mosid",
          "starttime", "thumbdata", "note"}},
        {"FONT", false, {"time", "template", "field"}},
        {"DVE", false, {"duration", "note", "dvelabel", "dveindex"}},
        {"REMOTE", false, {"duration", "note", "remotelabel", "remoteindex"}},
        {"ANCHOR", false, {"duration", "anchorname", "note", "anchorlabel", "anchorindex"}},
    };
    return types;
}

} // namespace

const EventFields *fieldsof(const QString &type)
{
    // Linear search; "sot" finds SOT.
    for (const EventFields &fields : table())
        if (fields.type.compare(type, Qt::CaseInsensitive) == 0)
            return &fields;
    return nullptr;
}

QString fieldtext(const QString &text)
{
    QString kept = scriptglobals::striplowascii(text);
    // "&" goes first, so the "&" of the "&lt;" and "&gt;" added next is not escaped again.
    kept.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    kept.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    kept.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return kept;
}

QString write(const QString &type, const QHash<QString, QString> &values, const QStringList &lines)
{
    using namespace scriptformat;
    QString fields;
    const EventFields *table = fieldsof(type);
    // An unknown type has no fields, so its record holds only the type element.
    for (const QString &name : table ? table->fields : QStringList()) {
        // The line field is written once per entry of lines, numbered from 0; with no lines it is
        // left out.
        if (name == fieldElement) {
            for (int i = 0; i < lines.size(); ++i)
                fields += element(name, element(fieldNumberElement, QString::number(i)) +
                                            element(textElement, fieldtext(lines.at(i))));
        } else {
            // A value missing from the hash comes back empty, so the field is still written.
            fields += element(name, fieldtext(values.value(name)));
        }
    }
    // Only the fields are wrapped; the type element stays directly in the record.
    if (table && table->inclip)
        fields = element(clipElement, fields);
    return element(recordElement, element(typeElement, fieldtext(type)) + fields);
}

XmlNode holder(const XmlNode &record, const QString &type)
{
    const EventFields *fields = fieldsof(type);
    if (fields && fields->inclip)
        return record.firstDescendant(scriptformat::clipElement);
    // An unknown type, like a type whose fields are not in a clip, reads from the record itself.
    return record;
}

} // namespace eventrecords
