#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Files whose path came from the user (a picture, a movie, a script, an
// import, the preferences): only a regular file is read, and opening it never
// waits, since a pipe or a device named there could hold the program for
// good or feed it without end.
namespace UserFile {

// No limit on the size.
constexpr qint64 anySize = -1;

// What tells one state of a file from another without reading it: a save by
// another program changes its size, its time or (written beside it and
// renamed, as most programs save) the file itself.
struct Stamp {
    qint64 size = -1;    // -1: no file
    qint64 modified = 0; // nanoseconds since the epoch
    quint64 device = 0;
    quint64 inode = 0;
    bool isNull() const { return size < 0; }
    bool operator==(const Stamp &) const = default;
};

// The stamp of the file at path now; a null one when there is none.
Stamp stamp(const QString &path);

struct Read {
    QByteArray bytes;
    qint64 size = 0; // the file's size, also when it was refused for it
    QString error;   // why nothing was read ("It is not a regular file"); empty when read
    // The file is there but is no file to read: not a regular file, or too large.
    bool refused = false;
    Stamp stamp; // of the file that was read, taken as it was opened
    bool ok() const { return error.isEmpty(); }
};

// Opens the file at path for reading into file when it is a regular file
// of at most limit bytes; false, with the reason in error, when it is not.
bool open(QFile &file, const QString &path, qint64 limit, QString *error = nullptr,
          Stamp *opened = nullptr);
// The whole content of the file at path, under the same conditions.
Read read(const QString &path, qint64 limit);
// Whether path names a regular file now, for readers that open it themselves.
bool isRegular(const QString &path);

// A size as people read it: "64.0 GB", "2.9 kB", "512 bytes".
QString sizeText(qint64 bytes);

} // namespace UserFile
