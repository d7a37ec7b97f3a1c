#pragma once

#include <QString>

// Linux has no Mac file type and creator codes; the nearest thing is the
// user.mime_type extended attribute that file managers read.
namespace FileMeta {

// Sets user.mime_type on the file. Says nothing where the file system does
// not support extended attributes; returns whether the attribute was set.
bool setMimeType(const QString &path, const QString &mimeType);
QString mimeType(const QString &path);

} // namespace FileMeta
