#include "eventdialogs/mediarecords.h"

#include "platform/xmldom.h"
#include "script/xmlhelpers.h"
#include "shell/numbers.h"

#include <algorithm>
#include <cmath>

namespace mediarecords
{

namespace
{

// Field texts are XML character data: only these three need entities.
QString escaped(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

QString element(const char *name, const QString &text)
{
    const QString tag = QLatin1String(name);
    return QLatin1Char('<') + tag + QLatin1Char('>') + escaped(text) + QLatin1String("</") + tag +
           QLatin1Char('>');
}

struct Record {
    QString type;
    XmlNode clip;
    XmlDocument document; // keeps the nodes alive
};

Record parse(const QString &text)
{
    Record record;
    record.document = XmlDocument::parse(text);
    const XmlNode root = record.document.documentElement();
    record.type = scriptglobals::findnodetotext(root, QStringLiteral("type"));
    const QList<XmlNode> children = root.children();
    if (children.size() >= 2)
        record.clip = children.at(1);
    return record;
}

} // namespace

const QStringList &graphictypes()
{
    static const QStringList rows{QStringLiteral("Fullscreen"), QStringLiteral("Box Left"),
                                  QStringLiteral("Box Right"), QStringLiteral("Background")};
    return rows;
}

ClipFields readclip(const QString &record)
{
    const Record parsed = parse(record);
    auto field = [&](const char *name) {
        return scriptglobals::findnodetotext(parsed.clip, QLatin1String(name));
    };
    ClipFields fields;
    fields.type = parsed.type;
    fields.duration = field("duration");
    fields.name = field("name");
    fields.path = field("path");
    fields.seconds = field("seconds");
    fields.frames = field("frames");
    fields.thumbpos = field("thumbpos");
    fields.thumbdata = field("thumbdata");
    return fields;
}

GraphicFields readgraphic(const QString &record)
{
    const Record parsed = parse(record);
    auto field = [&](const char *name) {
        return scriptglobals::findnodetotext(parsed.clip, QLatin1String(name));
    };
    GraphicFields fields;
    fields.type = parsed.type;
    fields.starttime = field("starttime");
    fields.name = field("name");
    fields.path = field("path");
    fields.note = field("note");
    fields.graphictypeindex = Numbers::val(field("graphictypeindex"));
    fields.thumbdata = field("thumbdata");
    return fields;
}

QString writeclip(const ClipFields &fields)
{
    return QLatin1String("<tarvoobj>") + element("type", fields.type) + QLatin1String("<clip>") +
           element("name", fields.name) + element("displayname", {}) + element("volume", {}) +
           element("path", fields.path) + element("id", {}) + element("mosid", {}) +
           element("duration", fields.duration) + element("frames", fields.frames) +
           element("seconds", fields.seconds) + element("thumbpos", fields.thumbpos) +
           element("thumbdata", fields.thumbdata) + QLatin1String("</clip></tarvoobj>");
}

QString writegraphic(const GraphicFields &fields)
{
    const int index = fields.graphictypeindex;
    const QString typetext =
        index >= 0 && index < graphictypes().size() ? graphictypes().at(index) : QString();
    return QLatin1String("<tarvoobj>") + element("type", fields.type) + QLatin1String("<clip>") +
           element("name", fields.name) + element("graphictype", typetext) +
           element("graphictypeindex", QString::number(index)) + element("displayname", {}) +
           element("volume", {}) + element("path", fields.path) + element("id", {}) +
           element("mosid", {}) + element("starttime", fields.starttime) +
           element("thumbdata", fields.thumbdata) + element("note", fields.note) +
           QLatin1String("</clip></tarvoobj>");
}

QString lengthtext(double seconds)
{
    const int whole = std::max(0, Numbers::toInt32(std::floor(seconds)));
    return QString::number(whole / 60) + QLatin1Char(':') +
           QString::number(whole % 60).rightJustified(2, QLatin1Char('0'));
}

} // namespace mediarecords
