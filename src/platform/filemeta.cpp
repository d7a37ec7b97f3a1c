/*
 * Keeps a file's MIME type in an extended attribute, writing and reading it with the raw xattr
 * calls on the path as Qt encodes it for the system.
 */
#include "platform/filemeta.h"

#include <QFile>
#include <sys/xattr.h>

namespace {
constexpr const char *kAttribute = "user.mime_type";
}

namespace FileMeta {

bool setMimeType(const QString &path, const QString &mimeType)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray value = mimeType.toUtf8();
    return ::setxattr(file.constData(), kAttribute, value.constData(), size_t(value.size()), 0) ==
           0;
}

QString mimeType(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    char buffer[256];
    // A value longer than the buffer makes getxattr fail with ERANGE, so it reads as empty, as a
    // missing attribute does.
    const ssize_t n = ::getxattr(file.constData(), kAttribute, buffer, sizeof buffer);
    return n > 0 ? QString::fromUtf8(buffer, int(n)) : QString();
}

} // namespace FileMeta
