/*
 * Parses clip and graphic event records into text fields and turns those fields back into a hash
 * keyed by element name. Both directions go through tables that pair each element name with a
 * member pointer, so reading and writing use the same names. It also checks file paths for control
 * characters, formats lengths as m:ss, and explains why a movie file cannot be read. That check
 * first uses stat to tell a missing path from another error, then opens the file.
 */
#include "eventdialogs/mediarecords.h"

#include "foundation/numbers.h"
#include "platform/userfile.h"
#include "platform/xmldom.h"
#include "script/xmlhelpers.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstddef>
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
    // The type is read from the whole root, but the fields come from the root's second child. A
    // root with fewer than two children leaves clip default-constructed.
    if (children.size() >= 2)
        record.clip = children.at(1);
    return record;
}

// A text field of a record and the member that holds it.
template <class Fields> struct TextField {
    const char *name;
    QString Fields::*text;
};

const TextField<ClipFields> cliptexts[] = {
    {"name", &ClipFields::name},          {"path", &ClipFields::path},
    {"duration", &ClipFields::duration},  {"frames", &ClipFields::frames},
    {"seconds", &ClipFields::seconds},    {"thumbpos", &ClipFields::thumbpos},
    {"thumbdata", &ClipFields::thumbdata}};

// The graphic type goes beside these, as its row and that row's text.
const TextField<GraphicFields> graphictexts[] = {{"name", &GraphicFields::name},
                                                 {"path", &GraphicFields::path},
                                                 {"starttime", &GraphicFields::starttime},
                                                 {"thumbdata", &GraphicFields::thumbdata},
                                                 {"note", &GraphicFields::note}};

QString cliptext(const Record &record, const char *name)
{
    return scriptglobals::findnodetotext(record.clip, QLatin1String(name));
}

// Copies the record's type, then fills each member named by the table from the clip's element of
// the same name. For example, {"path", &ClipFields::path} sets fields.path from the clip's path
// element.
template <class Fields, std::size_t N>
Fields readtexts(const Record &record, const TextField<Fields> (&table)[N])
{
    Fields fields;
    fields.type = record.type;
    for (const auto &field : table)
        fields.*field.text = cliptext(record, field.name);
    return fields;
}

// Walks the same table as readtexts, so a field added to the table is both read and written. The
// type is not put in the hash.
template <class Fields, std::size_t N>
QHash<QString, QString> textvalues(const Fields &fields, const TextField<Fields> (&table)[N])
{
    QHash<QString, QString> values;
    for (const auto &field : table)
        values.insert(QLatin1String(field.name), fields.*field.text);
    return values;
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
    return readtexts(parse(record), cliptexts);
}

GraphicFields readgraphic(const QString &record)
{
    const Record parsed = parse(record);
    GraphicFields fields = readtexts(parsed, graphictexts);
    // The graphic type index is read apart from the text table because it is held as an int, not
    // as text.
    fields.graphictypeindex = Numbers::val(cliptext(parsed, "graphictypeindex"));
    return fields;
}

QHash<QString, QString> fieldvalues(const ClipFields &fields)
{
    return textvalues(fields, cliptexts);
}

QHash<QString, QString> fieldvalues(const GraphicFields &fields)
{
    QHash<QString, QString> values = textvalues(fields, graphictexts);
    const int index = fields.graphictypeindex;
    // QStringList::value gives an empty string for an index outside the list. An index such as 7
    // or -1 therefore writes an empty graphictype, while graphictypeindex still carries the
    // number.
    values.insert(QStringLiteral("graphictype"), graphictypes().value(index));
    values.insert(QStringLiteral("graphictypeindex"), QString::number(index));
    return values;
}

namespace {

bool controlcharacter(QChar c)
{
    // Covers the C0 range below 0x20, which includes tab, line feed and carriage return, and the
    // range 0x7F to 0x9F, which includes DEL.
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
    // Each control character becomes "?" so the message shows where it sits: a name with a tab
    // between "a" and "b.mov" reads "a?b.mov".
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
    // stat runs first so that a missing file and an unreadable one get different wording. errno is
    // copied at once because the calls that follow may change it. ENOTDIR also counts as missing:
    // some part of the path is not a directory.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        const int error = errno;
        const QString reason = QString::fromLocal8Bit(std::strerror(error));
        if (error == ENOENT || error == ENOTDIR)
            return problem(QStringLiteral("is missing"), reason);
        return problem(QStringLiteral("cannot be read"), reason);
    }
    QFile file;
    QString why;
    // A file that stat finds can still fail to open, for instance for want of permission.
    // UserFile's reason then becomes the detail.
    if (!UserFile::open(file, path, UserFile::anySize, &why))
        return problem(QStringLiteral("cannot be read"), why);
    return {};
}

} // namespace mediarecords
