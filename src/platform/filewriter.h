#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file's content as a whole: the bytes go to a new file beside it,
// which takes the old one's place only once everything is on disk, so a
// failed write never leaves a half-written file. What a killed save left
// there is removed at the next one. Only a regular file, or nothing, is
// replaced: a device, a pipe or a folder (also at the end of a link) is
// left alone. A failure carries the operating system's own reason, read
// right after the call that failed.
namespace FileWriter {

struct Result {
    enum Failure { None, Create, Write, NotAFile };
    Failure failure = None;
    int error = 0;  // errno of the failing call
    QString reason; // the system's text for it ("No space left on device")
    bool ok() const { return failure == None; }
};

Result replace(const QString &path, const QByteArray &bytes);

} // namespace FileWriter
