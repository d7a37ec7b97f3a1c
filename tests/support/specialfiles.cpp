/*
 * Makes special files by kind and frees readers stuck on a pipe. addRows, make and reason share
 * the kinds pipe, zero and sparse, and make returns false for any other kind. PipeWaker's thread
 * sleeps on m_done until waitms runs out or the destructor sets m_finished, and it touches the
 * pipe only on a timeout.
 */
#include "support/specialfiles.h"

#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SpecialFiles {

void addRows()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("sparse 64 GiB") << "sparse";
}

bool make(const QString &kind, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    bool made = false;
    if (kind == QLatin1String("pipe"))
        made = ::mkfifo(name.constData(), 0600) == 0;
    else if (kind == QLatin1String("zero"))
        made = ::symlink("/dev/zero", name.constData()) == 0;
    else if (kind == QLatin1String("sparse")) {
        QFile file(path);
        // qint64(64) << 30 is 68719476736 bytes, or 64 GiB; resize only sets the length, so on a
        // file system with sparse files the file takes little space.
        made = file.open(QIODevice::WriteOnly) && file.resize(qint64(64) << 30);
    }
    return made;
}

QString reason(const QString &kind)
{
    return kind == QLatin1String("sparse") ? QStringLiteral("64.0 GB")
                                           : QStringLiteral("not a regular file");
}

} // namespace SpecialFiles

PipeWaker::PipeWaker(const QString &path, int waitms)
{
    const QByteArray name = QFile::encodeName(path);
    m_thread = std::thread([this, name, waitms] {
        std::unique_lock lock(m_mutex);
        // True when m_finished was set first, so a waker destroyed before its time opens nothing.
        if (m_done.wait_for(lock, std::chrono::milliseconds(waitms), [this] { return m_finished; }))
            return;
        struct stat info {
        };
        if (::lstat(name.constData(), &info) != 0 || !S_ISFIFO(info.st_mode))
            return;
        // Succeeds only while a reader has the pipe open: the stuck one.
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            m_woke = true;
            ::close(fd);
        }
    });
}

PipeWaker::~PipeWaker()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so the thread cannot miss it between checking its predicate and
        // starting to wait.
        m_finished = true;
    }
    m_done.notify_all();
    m_thread.join();
}
