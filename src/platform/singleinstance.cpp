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

// The last message of a launch, and each one before it.
const QByteArray lastmagic = QByteArrayLiteral("tarvoscript-open");
const QByteArray moremagic = QByteArrayLiteral("tarvoscript-more");
const char ack = 'k';
// Between two tries to reach a program that turned this launch away.
constexpr int retryMs = 10;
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

// How talking to the running program ended: it answered (or took what was
// sent), it closed the connection, or the deadline passed first.
enum class Outcome { Done, Closed, Late };

bool sendall(int fd, const QByteArray &bytes, QDeadlineTimer deadline, Outcome *outcome)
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
            // A busy program reads nothing: its socket's buffer stays full.
            if (!waitfor(fd, POLLOUT, deadline)) {
                *outcome = deadline.hasExpired() ? Outcome::Late : Outcome::Closed;
                return false;
            }
        } else {
            *outcome = Outcome::Closed;
            return false;
        }
    }
    return true;
}

Outcome acknowledged(int fd, QDeadlineTimer deadline)
{
    for (;;) {
        char answer = 0;
        const ssize_t count = ::recv(fd, &answer, 1, 0);
        if (count == 1)
            return answer == ack ? Outcome::Done : Outcome::Closed;
        if (count == 0)
            return Outcome::Closed;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Outcome::Closed;
        // A program that ends closes the connection, which wakes the wait.
        if (!waitfor(fd, POLLIN, deadline))
            return deadline.hasExpired() ? Outcome::Late : Outcome::Closed;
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

    // The messages one after another, until the last; a message that is
    // not one of this program's ends the connection unanswered.
    void read()
    {
        for (;;) {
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
            const std::optional<SingleInstance::Message> message =
                SingleInstance::decode(m_bytes.mid(headerBytes));
            m_received += m_bytes.size();
            if (!message || m_received > SingleInstance::maxLaunchBytes)
                return end();
            m_paths += message->paths;
            m_bytes.clear();
            if (!message->more)
                break;
            m_idle.start(idleMs); // the next message is on its way
        }
        m_reader.setEnabled(false);
        answer();
    }

    // The answer goes out before the paths are opened, so the launch that
    // sent them can end while a window opens. A launch that gave up waiting
    // is gone when the answer goes out: it told its user that nothing opens.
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
            if (count != 1)
                return end();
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
    qint64 m_received = 0;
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

QList<QByteArray> SingleInstance::encode(const QStringList &paths)
{
    QList<QByteArray> messages;
    QByteArray body;
    int count = 0;
    for (const QString &path : paths) {
        const QByteArray bytes = path.toUtf8() + '\0';
        if (count > 0 && (count == maxPaths ||
                          moremagic.size() + 1 + body.size() + bytes.size() > maxMessageBytes)) {
            messages.append(moremagic + '\0' + body);
            body.clear();
            count = 0;
        }
        body += bytes;
        ++count;
    }
    messages.append(lastmagic + '\0' + body);
    return messages;
}

std::optional<SingleInstance::Message> SingleInstance::decode(const QByteArray &message)
{
    Message decoded;
    decoded.more = message.startsWith(moremagic + '\0');
    if (message.size() > maxMessageBytes ||
        !(decoded.more || message.startsWith(lastmagic + '\0')) || !message.endsWith('\0'))
        return std::nullopt;
    const QByteArray body = message.mid(lastmagic.size() + 1);
    if (body.isEmpty())
        return decoded.more ? std::nullopt : std::optional(decoded);
    const QList<QByteArray> parts = body.chopped(1).split('\0');
    if (parts.size() > maxPaths)
        return std::nullopt;
    for (const QByteArray &part : parts) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString path = utf8(part);
        if (utf8.hasError() || !QDir::isAbsolutePath(path) || !path.startsWith(QLatin1Char('/')))
            return std::nullopt;
        decoded.paths.append(path);
    }
    return decoded;
}

SingleInstance::Start SingleInstance::start(const QStringList &paths, int patienceMs)
{
    if (m_path.isEmpty())
        return Start::Alone;
    const QList<QByteArray> messages = encode(paths);
    const QDeadlineTimer deadline(patienceMs);
    for (;;) {
        switch (handoff(messages, deadline)) {
        case Handoff::Taken:
            return Start::HandedOver;
        case Handoff::Late:
            return Start::Busy;
        case Handoff::Absent:
        case Handoff::Dropped:
            break;
        }
        // No program listens, or the one that did ended (or turned this
        // launch away) before it answered.
        switch (listen()) {
        case Listen::Serving:
            return Start::Serving;
        case Listen::Failed:
            return Start::Alone;
        case Listen::Taken:
            break; // another launch serves: the paths go to it
        }
        if (deadline.hasExpired())
            return Start::Busy;
        QThread::msleep(retryMs);
    }
}

SingleInstance::Handoff SingleInstance::handoff(const QList<QByteArray> &messages,
                                                QDeadlineTimer deadline) const
{
    const Descriptor socket = unixsocket();
    if (!socket.valid())
        return Handoff::Absent;
    const sockaddr_un address = addressof(QFile::encodeName(m_path));
    // A listener whose queue is full answers EAGAIN at once: it lives, and
    // the connection is tried again.
    while (::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) !=
               0 &&
           errno != EISCONN) {
        if (errno != EINTR && errno != EAGAIN)
            return Handoff::Absent;
        if (deadline.hasExpired())
            return Handoff::Late;
        if (errno == EAGAIN)
            QThread::msleep(retryMs);
    }
    Outcome outcome = Outcome::Done;
    for (const QByteArray &message : messages) {
        QByteArray frame(headerBytes, '\0');
        qToBigEndian(quint32(message.size()), frame.data());
        if (!sendall(socket.get(), frame + message, deadline, &outcome))
            return outcome == Outcome::Late ? Handoff::Late : Handoff::Dropped;
    }
    switch (acknowledged(socket.get(), deadline)) {
    case Outcome::Done:
        return Handoff::Taken;
    case Outcome::Late:
        return Handoff::Late;
    case Outcome::Closed:
        break;
    }
    return Handoff::Dropped;
}

SingleInstance::Listen SingleInstance::listen()
{
    if (m_listener >= 0)
        return Listen::Serving;
    const QByteArray path = QFile::encodeName(m_path);
    Descriptor server = unixsocket();
    if (!server.valid())
        return Listen::Failed;
    if (bindto(server.get(), path) != 0) {
        if (errno != EADDRINUSE)
            return Listen::Failed;
        const Descriptor probe = unixsocket();
        if (!probe.valid())
            return Listen::Failed;
        const sockaddr_un address = addressof(path);
        int refused = 0;
        do {
            refused = ::connect(probe.get(), reinterpret_cast<const sockaddr *>(&address),
                                sizeof address) == 0
                          ? 0
                          : errno;
        } while (refused == EINTR);
        // Only a socket nobody listens on is replaced: the one of a run that
        // ended without cleaning up. A busy listener is left alone.
        if (refused != ECONNREFUSED && refused != ENOENT)
            return refused == 0 || refused == EAGAIN ? Listen::Taken : Listen::Failed;
        ::unlink(path.constData());
        if (bindto(server.get(), path) != 0)
            return errno == EADDRINUSE ? Listen::Taken : Listen::Failed;
    }
    if (::listen(server.get(), SOMAXCONN) != 0) {
        ::unlink(path.constData());
        return Listen::Failed;
    }
    // The folder is this user's only, and the socket is made so as well.
    ::chmod(path.constData(), S_IRUSR | S_IWUSR);
    m_listener = server.release();
    m_notifier = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::accept);
    return Listen::Serving;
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
