/*
 * Reads files named by the user through POSIX calls, so the file's kind and size are checked on
 * the opened descriptor itself before any byte is read. open does the non-blocking open, the fstat
 * and the refusal, then hands the descriptor to the QFile, which closes it from then on. read
 * builds on open and reads up to the limit, while stamp and isRegular only stat the path. refusal
 * and sizeText give every caller the same reasons and size texts.
 */
#include "platform/userfile.h"

#include <QFile>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UserFile {

namespace {

// Stores the reason only when the caller asked for one and returns false, so each failure in open
// is a single return.
bool refuse(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

Stamp stampof(const struct stat &info)
{
    // The modification time becomes one count of nanoseconds: 5 seconds and 250 ns give
    // 5000000250. Device and inode tell a file renamed into place from the same file changed.
    return {qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            quint64(info.st_dev), quint64(info.st_ino)};
}

// What open refuses for the file's kind or size; empty when it may be read.
QString refusal(const struct stat &info, qint64 limit)
{
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("It is a folder");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("It is not a regular file");
    // anySize (-1) skips the size check; a file of exactly the limit passes.
    if (limit != anySize && info.st_size > limit)
        return QStringLiteral("It is %1, larger than the %2 it may be")
            .arg(sizeText(info.st_size), sizeText(limit));
    return QString();
}

} // namespace

bool open(QFile &file, const QString &path, qint64 limit, QString *error, Stamp *opened)
{
    if (path.isEmpty())
        return refuse(error, QStringLiteral("It has no name"));
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return refuse(error, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {
    };
    // The checks run on the open descriptor, not on the path, so a file swapped in after the open
    // cannot pass them.
    QString why = ::fstat(fd, &info) != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                          : refusal(info, limit);
    if (why.isEmpty()) {
        if (opened)
            *opened = stampof(info);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return true;
        why = file.errorString();
    }
    ::close(fd);
    return refuse(error, why);
}

Read read(const QString &path, qint64 limit)
{
    Read result;
    QFile file;
    if (!open(file, path, limit, &result.error, &result.stamp)) {
        struct stat info {
        };
        // A plain stat still fills size and refused, so a caller can tell a file that is there but
        // unfit from one that cannot be opened.
        if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
            result.size = info.st_size;
            result.refused = !refusal(info, limit).isEmpty();
        }
        return result;
    }
    result.size = file.size();
    if (limit == anySize) {
        result.bytes = file.readAll();
    } else {
        // Read to the size the file has, not into a buffer of the limit,
        // which would take that much memory for any file; one that grows
        // while it is read is read on, still held to the limit.
        result.bytes = file.read(qMin(limit, result.size) + 1);
        // Example: limit 10, file of 4 bytes: the first read asks for 5 and gets 4; the next read
        // finds nothing and the loop ends. A file that grew to 11 bytes or more fails the check
        // below.
        while (result.bytes.size() <= limit && file.error() == QFileDevice::NoError) {
            const QByteArray more =
                file.read(qMin(limit + 1 - result.bytes.size(), qint64(1024 * 1024)));
            if (more.isEmpty())
                break;
            result.bytes += more;
        }
    }
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        // A failed read gives no bytes at all rather than part of the file.
        result.bytes.clear();
    } else if (limit != anySize && result.bytes.size() > limit) {
        // The size read, which is larger than the stat size when the file grew while it was read.
        result.size = result.bytes.size();
        result.refused = true;
        result.error = QStringLiteral("It is larger than the %1 it may be").arg(sizeText(limit));
        result.bytes.clear();
    }
    return result;
}

Stamp stamp(const QString &path)
{
    struct stat info {
    };
    // An empty path gives a null stamp without calling stat.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return Stamp();
    return stampof(info);
}

bool isRegular(const QString &path)
{
    struct stat info {
    };
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 &&
           S_ISREG(info.st_mode);
}

QString sizeText(qint64 bytes)
{
    // The C locale keeps the decimal point and unit names the same everywhere; the traditional
    // format counts in powers of 1024, with one decimal.
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace UserFile
