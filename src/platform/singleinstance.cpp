#include "platform/singleinstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

const QByteArray magic = QByteArrayLiteral("tarvoscript-open");
const char ack = 'k';
constexpr int connectMs = 1000;
constexpr int answerMs = 5000;
// A peer that connects and says nothing is dropped after this long.
constexpr int idleMs = 5000;
// After the process ran out of descriptors, accepting waits this long, so a
// queue it cannot take from does not keep the event loop spinning.
constexpr int pauseMs = 200;
constexpr int headerBytes = 4;

// A file descriptor, closed when it goes.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(Descriptor &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor &operator=(Descriptor &&) = delete;
    ~Descriptor() { close(); }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    void close()
    {
        if (m_fd >= 0)
            ::close(std::exchange(m_fd, -1));
    }

private:
    int m_fd;
};

// Every socket is non-blocking and stays out of the programs this one starts.
Descriptor unixsocket()
{
    return Descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

sockaddr_un addressof(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    return address;
}

int bindto(int fd, const QByteArray &path)
{
    const sockaddr_un address = addressof(path);
    return ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
}

// Waits until the socket is ready for events; false once the deadline passes.
bool waitfor(int fd, short events, QDeadlineTimer deadline)
{
    for (;;) {
        pollfd ready{fd, events, 0};
        const int count = ::poll(&ready, 1, int(deadline.remainingTime()));
        if (count >= 0)
            return count > 0;
        if (errno != EINTR)
            return false;
    }
}

// Connects before the deadline; errno tells why not. A listener whose queue
// is full answers EAGAIN at once, so the connection is tried again.
bool connectto(int fd, const QByteArray &path, QDeadlineTimer deadline)
{
    const sockaddr_un address = addressof(path);
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 ||
            errno == EISCONN)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN || deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
}

bool sendall(int fd, const QByteArray &bytes, QDeadlineTimer deadline)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count =
            ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (count > 0)
            sent += count;
        else if (count < 0 && errno == EINTR)
            continue;
        else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitfor(fd, POLLOUT, deadline))
                return false;
        } else
            return false;
    }
    return true;
}

bool acknowledged(int fd, QDeadlineTimer deadline)
{
    for (;;) {
        char answer = 0;
        const ssize_t count = ::recv(fd, &answer, 1, 0);
        if (count == 1)
            return answer == ack;
        if (count == 0)
            return false;
        if (errno == EINTR)
            continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitfor(fd, POLLIN, deadline))
            return false;
    }
}

// A folder that exists, belongs to this user and no one else may enter.
bool privatefolder(const QString &folder)
{
    struct stat info {
    };
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

bool samepeer(int fd)
{
    struct ucred peer {
    };
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == ::getuid();
}

// One later launch, served on the event loop: its message is read as it
// comes, however it is split, then answered; the loop never waits on it.
class Peer : public QObject
{
public:
    using Taken = std::function<void(const QStringList &)>;

    Peer(Descriptor fd, Taken taken, QObject *parent)
        : QObject(parent), m_fd(std::move(fd)), m_reader(m_fd.get(), QSocketNotifier::Read),
          m_writer(m_fd.get(), QSocketNotifier::Write), m_taken(std::move(taken))
    {
        m_writer.setEnabled(false);
        connect(&m_reader, &QSocketNotifier::activated, this, &Peer::read);
        connect(&m_writer, &QSocketNotifier::activated, this, &Peer::answer);
        m_idle.setSingleShot(true);
        connect(&m_idle, &QTimer::timeout, this, &Peer::end);
        m_idle.start(idleMs);
        read();
    }

    bool ended() const { return !m_fd.valid(); }

    void end()
    {
        m_idle.stop();
        m_reader.setEnabled(false);
        m_writer.setEnabled(false);
        m_fd.close();
        deleteLater();
    }

private:
    // The bytes that make up the message: its length, then the length it gives.
    qsizetype expected() const
    {
        return m_bytes.size() < headerBytes
                   ? headerBytes
                   : headerBytes + qsizetype(qFromBigEndian<quint32>(m_bytes.constData()));
    }

    void read()
    {
        while (m_bytes.size() < expected()) {
            char chunk[16 * 1024];
            const size_t wanted =
                size_t(qMin<qsizetype>(expected() - m_bytes.size(), sizeof chunk));
            const ssize_t count = ::recv(m_fd.get(), chunk, wanted, 0);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (count <= 0)
                return end();
            m_bytes.append(chunk, count);
            if (m_bytes.size() == headerBytes && qFromBigEndian<quint32>(m_bytes.constData()) >
                                                     quint32(SingleInstance::maxMessageBytes))
                return end();
        }
        bool ok = false;
        m_paths = SingleInstance::decode(m_bytes.mid(headerBytes), &ok);
        if (!ok)
            return end();
        m_reader.setEnabled(false);
        answer();
    }

    // The answer goes out before the paths are opened, so the launch that
    // sent them can end while a window opens.
    void answer()
    {
        m_writer.setEnabled(false);
        for (;;) {
            const ssize_t count = ::send(m_fd.get(), &ack, 1, MSG_NOSIGNAL);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                m_writer.setEnabled(true);
                return;
            }
            break;
        }
        const Taken taken = m_taken;
        const QStringList paths = m_paths;
        end();
        taken(paths);
    }

    Descriptor m_fd;
    QSocketNotifier m_reader;
    QSocketNotifier m_writer;
    QTimer m_idle;
    Taken m_taken;
    QByteArray m_bytes;
    QStringList m_paths;
};

} // namespace

SingleInstance::SingleInstance(const QString &runtimeFolder, QObject *parent) : QObject(parent)
{
    const QString folder =
        runtimeFolder.isEmpty() ? qEnvironmentVariable("XDG_RUNTIME_DIR") : runtimeFolder;
    if (!privatefolder(folder))
        return;
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("tarvoscript.socket"));
    // A path longer than a socket address holds cannot be bound.
    if (QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path)))
        m_path = path;
}

SingleInstance::~SingleInstance()
{
    if (m_listener < 0)
        return;
    delete m_notifier;
    ::close(m_listener);
    ::unlink(QFile::encodeName(m_path).constData());
}

QByteArray SingleInstance::encode(const QStringList &paths)
{
    QByteArray message = magic + '\0';
    for (const QString &path : paths)
        message += path.toUtf8() + '\0';
    return message;
}

QStringList SingleInstance::decode(const QByteArray &message, bool *ok)
{
    *ok = false;
    if (message.size() > maxMessageBytes || !message.startsWith(magic + '\0') ||
        !message.endsWith('\0'))
        return {};
    QStringList paths;
    const QByteArray body = message.mid(magic.size() + 1);
    if (body.isEmpty()) {
        *ok = true;
        return paths;
    }
    const QList<QByteArray> parts = body.chopped(1).split('\0');
    if (parts.size() > maxPaths)
        return {};
    for (const QByteArray &part : parts) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString path = utf8(part);
        if (utf8.hasError() || !QDir::isAbsolutePath(path) || !path.startsWith(QLatin1Char('/')))
            return {};
        paths.append(path);
    }
    *ok = true;
    return paths;
}

bool SingleInstance::handoff(const QStringList &paths) const
{
    if (m_path.isEmpty())
        return false;
    const QByteArray message = encode(paths);
    if (message.size() > maxMessageBytes)
        return false;
    const Descriptor socket = unixsocket();
    if (!socket.valid() ||
        !connectto(socket.get(), QFile::encodeName(m_path), QDeadlineTimer(connectMs)))
        return false;
    QByteArray frame(headerBytes, '\0');
    qToBigEndian(quint32(message.size()), frame.data());
    return sendall(socket.get(), frame + message, QDeadlineTimer(answerMs)) &&
           acknowledged(socket.get(), QDeadlineTimer(answerMs));
}

bool SingleInstance::listen()
{
    if (m_path.isEmpty() || m_listener >= 0)
        return false;
    const QByteArray path = QFile::encodeName(m_path);
    Descriptor server = unixsocket();
    if (!server.valid())
        return false;
    if (bindto(server.get(), path) != 0) {
        if (errno != EADDRINUSE)
            return false;
        const Descriptor probe = unixsocket();
        if (!probe.valid() || connectto(probe.get(), path, QDeadlineTimer(connectMs)))
            return false; // another launch is serving already
        // Only a socket nobody listens on is replaced: the one of a run that
        // ended without cleaning up. A busy listener is left alone.
        if (errno != ECONNREFUSED && errno != ENOENT)
            return false;
        ::unlink(path.constData());
        if (bindto(server.get(), path) != 0)
            return false;
    }
    if (::listen(server.get(), SOMAXCONN) != 0) {
        ::unlink(path.constData());
        return false;
    }
    // The folder is this user's only, and the socket is made so as well.
    ::chmod(path.constData(), S_IRUSR | S_IWUSR);
    m_listener = server.release();
    m_notifier = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    for (;;) {
        Descriptor fd(::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd.valid()) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                m_notifier->setEnabled(false);
                QTimer::singleShot(pauseMs, m_notifier,
                                   [notifier = m_notifier] { notifier->setEnabled(true); });
            }
            return;
        }
        if (!samepeer(fd.get()))
            continue;
        // A few launches at once is all there ever is; past that the oldest
        // goes, so no peer can take the descriptors the program needs.
        m_peers.removeIf([](const QPointer<QObject> &peer) {
            return !peer || static_cast<Peer *>(peer.data())->ended();
        });
        while (m_peers.size() >= maxPeers)
            static_cast<Peer *>(m_peers.takeFirst().data())->end();
        m_peers.append(new Peer(
            std::move(fd), [this](const QStringList &paths) { emit activated(paths); }, this));
    }
}
