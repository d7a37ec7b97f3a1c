#include "platform/filewriter.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileWriter::Result failed(FileWriter::Result::Failure failure, int error)
{
    return {failure, error, QString::fromLocal8Bit(std::strerror(error))};
}

// The mode a new file gets: the old file's, else what the umask leaves of 0666.
mode_t modefor(const QByteArray &target)
{
    struct stat info {
    };
    if (::stat(target.constData(), &info) == 0)
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

namespace FileWriter {

Result replace(const QString &path, const QByteArray &bytes)
{
    // A link is followed, so the file it names gets the new content.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QByteArray target = QFile::encodeName(resolved.isEmpty() ? path : resolved);
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(Result::Create, errno);
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return failed(Result::Write, error);
    };
    if (::fchmod(fd, modefor(target)) != 0)
        return fail(errno);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        done += wrote;
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failed(Result::Write, error);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failed(Result::Write, error);
    }
    return {};
}

} // namespace FileWriter
