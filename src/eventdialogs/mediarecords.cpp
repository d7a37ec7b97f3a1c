#include "eventdialogs/mediarecords.h"

#include "platform/userfile.h"
#include "platform/xmldom.h"
#include "script/eventrecords.h"
#include "script/xmlhelpers.h"
#include "shell/foundation/numbers.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace mediarecords {

namespace {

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
    return eventrecords::write(fields.type, {{QStringLiteral("name"), fields.name},
                                             {QStringLiteral("path"), fields.path},
                                             {QStringLiteral("duration"), fields.duration},
                                             {QStringLiteral("frames"), fields.frames},
                                             {QStringLiteral("seconds"), fields.seconds},
                                             {QStringLiteral("thumbpos"), fields.thumbpos},
                                             {QStringLiteral("thumbdata"), fields.thumbdata}});
}

QString writegraphic(const GraphicFields &fields)
{
    const int index = fields.graphictypeindex;
    return eventrecords::write(fields.type,
                               {{QStringLiteral("name"), fields.name},
                                {QStringLiteral("graphictype"), graphictypes().value(index)},
                                {QStringLiteral("graphictypeindex"), QString::number(index)},
                                {QStringLiteral("path"), fields.path},
                                {QStringLiteral("starttime"), fields.starttime},
                                {QStringLiteral("thumbdata"), fields.thumbdata},
                                {QStringLiteral("note"), fields.note}});
}

namespace {

bool controlcharacter(QChar c)
{
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
}

} // namespace

bool storablepath(const QString &path)
{
    return std::none_of(path.begin(), path.end(), controlcharacter);
}

QString unstorablemessage(const QString &filename)
{
    QString shown = filename;
    std::replace_if(shown.begin(), shown.end(), controlcharacter, QChar(u'?'));
    return QStringLiteral("The file \"%1\" cannot be used: its name holds a control character "
                          "(shown as ?), which a script cannot keep. Rename the file and choose "
                          "it again.")
        .arg(shown);
}

QString lengthtext(double seconds)
{
    // To the nearest second, as the document's video time counts the same
    // movie, so one movie never shows two lengths.
    const int whole = std::max(0, Numbers::toInt32(seconds));
    return QString::number(whole / 60) + QLatin1Char(':') +
           QString::number(whole % 60).rightJustified(2, QLatin1Char('0'));
}

MovieFileProblem movieproblem(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString name = QFileInfo(path).fileName();
    const auto problem = [&](const QString &state, const QString &reason) {
        return MovieFileProblem{
            QStringLiteral("The movie file \"%1\" %2.").arg(name, state),
            QStringLiteral("\"%1\": %2.").arg(QFileInfo(path).absoluteFilePath(), reason)};
    };
    struct stat info {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        const int error = errno;
        const QString reason = QString::fromLocal8Bit(std::strerror(error));
        if (error == ENOENT || error == ENOTDIR)
            return problem(QStringLiteral("is missing"), reason);
        return problem(QStringLiteral("cannot be read"), reason);
    }
    QFile file;
    QString why;
    if (!UserFile::open(file, path, UserFile::anySize, &why))
        return problem(QStringLiteral("cannot be read"), why);
    return {};
}

} // namespace mediarecords
