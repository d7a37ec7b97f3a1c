#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The event records of clips (V/O, SOT, PKG) and graphics (BOX): their
// fields as text, read from a record and handed to the writer of records.
namespace mediarecords {

struct ClipFields {
    QString type;
    QString name;
    QString path;
    QString duration;
    QString frames;
    QString seconds;
    QString thumbpos;
    QString thumbdata;
};

struct GraphicFields {
    QString type;
    QString name;
    int graphictypeindex = 0;
    QString path;
    QString starttime;
    QString thumbdata;
    QString note;
};

// The rows of the graphic type popup, in index order.
const QStringList &graphictypes();

// Missing fields read as empty; the fields stand inside the record's second
// element, its `clip`. Throws XmlException when the record is not XML.
ClipFields readclip(const QString &record);
GraphicFields readgraphic(const QString &record);

// The record's field values by element name, the type apart, as the
// writer of event records takes them.
QHash<QString, QString> fieldvalues(const ClipFields &fields);
QHash<QString, QString> fieldvalues(const GraphicFields &fields);

// Whether a file's path goes into a record and comes back naming the same
// file: XML holds no control characters, and reads a carriage return as a
// line feed.
bool storablepath(const QString &path);
// The message refusing a file whose path is not storable, by its name.
QString unstorablemessage(const QString &filename);

// What keeps a clip's movie file from being read, said for the user: it
// is missing ("The movie file "NAME" is missing.") or cannot be read ("...
// cannot be read."), with its whole path and the system's reason as the
// detail. Empty for an empty path and for a regular file that can be read
// (which may still be no movie).
struct MovieFileProblem {
    QString headline;
    QString detail;
    bool isEmpty() const { return headline.isEmpty(); }
};
MovieFileProblem movieproblem(const QString &path);

// A length in seconds, to the nearest second, as minutes and two-digit
// seconds: 0:45, 2:05, 10:00; 125.6 seconds give 2:06.
QString lengthtext(double seconds);

} // namespace mediarecords
