#include "platform/filewriter.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// The new content is written to a hidden file of this naming beside the
// target, locked while it is written: ".story.tsc.tarvo-save-XXXXXX".
QByteArray temporaryprefix(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return target.left(slash + 1) + '.' + target.mid(slash + 1) + ".tarvo-save-";
}

// Removes what a save that was killed before it finished left behind: a
// temporary file of the target's whose lock nobody holds. A save under way
// holds its lock, so its file stays.
void removestale(const QByteArray &target)
{
    const QByteArray prefix = temporaryprefix(target);
    const qsizetype slash = prefix.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : prefix.left(slash + 1);
    const QByteArray start = prefix.mid(slash + 1);
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(start) || name.size() != start.size() + 6)
            continue;
        const QByteArray path = folder + name;
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {
        };
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

namespace FileWriter {

Result replace(const QString &path, const QByteArray &bytes)
{
    // A link is followed, so the file it names gets the new content.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QByteArray target = QFile::encodeName(resolved.isEmpty() ? path : resolved);
    // The rename would put a regular file in its place: a device of the
    // system's, or a pipe another program reads, would be gone.
    struct stat existing {
    };
    if (::stat(target.constData(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        return {Result::NotAFile, 0,
                QFile::decodeName(target) +
                    QStringLiteral(" is not a regular file (a device, a pipe or a folder)")};
    }
    removestale(target);
    QByteArray temporary = temporaryprefix(target) + "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(Result::Create, errno);
    // Held until the file is renamed or removed: the next save's clean-up
    // leaves this file alone while it is being written.
    ::flock(fd, LOCK_EX);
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
