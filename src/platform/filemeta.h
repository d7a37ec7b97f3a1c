#pragma once

#include <QString>

// A file's type, kept beside its contents in the user.mime_type extended
// attribute that file managers read.
namespace FileMeta {

// Sets user.mime_type on the file. Says nothing where the file system does
// not support extended attributes; returns whether the attribute was set.
bool setMimeType(const QString &path, const QString &mimeType);
QString mimeType(const QString &path);

} // namespace FileMeta
