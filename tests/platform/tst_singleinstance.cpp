#include "platform/singleinstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <fcntl.h>
#include <future>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// A runtime folder as the session makes it: this user's only.
struct RuntimeFolder {
    QTemporaryDir dir;
    RuntimeFolder() { ::chmod(QFile::encodeName(dir.path()).constData(), 0700); }
    QString path() const { return dir.path(); }
};

using Start = SingleInstance::Start;

QByteArray frame(const QByteArray &message)
{
    QByteArray header(4, '\0');
    qToBigEndian(quint32(message.size()), header.data());
    return header + message;
}

// The one message that carries a few paths.
QByteArray message(const QStringList &paths)
{
    const QList<QByteArray> messages = SingleInstance::encode(paths);
    return messages.size() == 1 ? messages.first() : QByteArray();
}

// Starts serving as the first launch does.
bool serve(SingleInstance &first)
{
    return first.start({}) == Start::Serving;
}

// A later launch, as from its own process: whether the program took its paths.
bool handover(const QString &folder, const QStringList &paths)
{
    return SingleInstance(folder).start(paths) == Start::HandedOver;
}

QStringList pathlist(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(QStringLiteral("/tmp/script %1.tsc").arg(i));
    return paths;
}

ino_t inode(const QString &path)
{
    struct stat info {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

bool readall(int fd, char *into, size_t size)
{
    while (size > 0) {
        const ssize_t count = ::recv(fd, into, size, 0);
        if (count <= 0)
            return false;
        into += count;
        size -= size_t(count);
    }
    return true;
}

// A program that listens but is busy: the kernel queues the launches'
// connections, and nothing reads them until a launch waits on it. Then it
// answers, ends as when it is killed (its socket file stays behind), or
// stays busy.
class BusyProgram
{
public:
    enum Then { Answers, Ends, StaysBusy };

    BusyProgram(const QString &path, Then then)
        : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_fd, 16) != 0)
            qFatal("the busy program cannot listen");
        if (then != StaysBusy)
            m_thread = std::thread([this, then] { run(then); });
    }
    ~BusyProgram()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The paths it took; once it is done.
    QStringList taken()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_taken;
    }

private:
    void run(Then then)
    {
        pollfd waiting{m_fd, POLLIN, 0};
        if (::poll(&waiting, 1, 20000) != 1)
            return;
        if (then == Ends) {
            ::close(std::exchange(m_fd, -1));
            return;
        }
        const int peer = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        for (bool more = true; more;) {
            quint32 size = 0;
            if (!readall(peer, reinterpret_cast<char *>(&size), sizeof size))
                break;
            QByteArray bytes(qFromBigEndian(size), '\0');
            const std::optional<SingleInstance::Message> message =
                readall(peer, bytes.data(), size_t(bytes.size())) ? SingleInstance::decode(bytes)
                                                                  : std::nullopt;
            if (!message)
                break;
            m_taken += message->paths;
            more = message->more;
        }
        ::send(peer, "k", 1, MSG_NOSIGNAL);
        ::close(peer);
    }

    int m_fd;
    std::thread m_thread;
    QStringList m_taken;
};

// Runs a blocking client on another thread while this one serves, as a
// second launch would from its own process.
template <class Client> auto whileserving(Client client)
{
    auto result = std::async(std::launch::async, client);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return result.get();
}

// Sends raw bytes and tells whether the server answered at all.
bool sendraw(const QString &path, const QByteArray &bytes)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(bytes);
    socket.waitForBytesWritten(1000);
    socket.waitForReadyRead(1500);
    return socket.bytesAvailable() > 0;
}

// The bytes written to a local socket that its peer has not read yet.
int unread(const QLocalSocket &socket)
{
    int queued = 0;
    return ::ioctl(int(socket.socketDescriptor()), SIOCOUTQ, &queued) == 0 ? queued : -1;
}

// Sends the pieces one at a time, each once the server has read the last,
// and tells whether the server acknowledged the whole.
bool sendpieces(const QString &path, const QList<QByteArray> &pieces)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(1000))
        return false;
    for (const QByteArray &piece : pieces) {
        socket.write(piece);
        socket.waitForBytesWritten(1000);
        QDeadlineTimer read(5000);
        while (unread(socket) > 0 && !read.hasExpired())
            QThread::usleep(100);
    }
    socket.waitForReadyRead(5000);
    return socket.read(1) == "k";
}

// The descriptors of this process that are sockets.
QList<int> opensockets()
{
    QList<int> sockets;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &name : fds.entryList(QDir::System)) {
        char target[64] = {};
        const QByteArray link = QFile::encodeName(fds.filePath(name));
        if (::readlink(link.constData(), target, sizeof target - 1) > 0 &&
            qstrncmp(target, "socket:", 7) == 0)
            sockets.append(name.toInt());
    }
    return sockets;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void messages_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<bool>("more");
        const QByteArray head = QByteArrayLiteral("tarvoscript-open") + '\0';
        const QByteArray more = QByteArrayLiteral("tarvoscript-more") + '\0';
        QTest::newRow("no paths") << head << true << QStringList() << false;
        QTest::newRow("two paths")
            << head + "/a/b.tsc" + '\0' + "/c d/é.tsc" + '\0' << true
            << QStringList{"/a/b.tsc", QString::fromUtf8("/c d/é.tsc")} << false;
        QTest::newRow("more to follow")
            << more + "/a.tsc" + '\0' << true << QStringList{"/a.tsc"} << true;
        QTest::newRow("more of nothing") << more << false << QStringList() << false;
        QTest::newRow("empty") << QByteArray() << false << QStringList() << false;
        QTest::newRow("other program")
            << QByteArray("hello\0", 6) << false << QStringList() << false;
        QTest::newRow("relative path") << head + "b.tsc" + '\0' << false << QStringList() << false;
        QTest::newRow("unterminated") << head + "/b.tsc" << false << QStringList() << false;
        QTest::newRow("not UTF-8")
            << head + "/\xff\xfe.tsc" + '\0' << false << QStringList() << false;
        QTest::newRow("empty path") << head + '\0' << false << QStringList() << false;
        QByteArray many = head;
        for (int i = 0; i <= SingleInstance::maxPaths; ++i)
            many += "/x" + QByteArray::number(i) + '\0';
        QTest::newRow("too many paths") << many << false << QStringList() << false;
        QTest::newRow("too long") << head + "/" + QByteArray(SingleInstance::maxMessageBytes, 'x') +
                                         '\0'
                                  << false << QStringList() << false;
    }

    void messages()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, ok);
        QFETCH(QStringList, paths);
        QFETCH(bool, more);
        const std::optional<SingleInstance::Message> decoded = SingleInstance::decode(message);
        QCOMPARE(decoded.has_value(), ok);
        if (!ok)
            return;
        QCOMPARE(decoded->paths, paths);
        QCOMPARE(decoded->more, more);
        if (!more)
            QCOMPARE(SingleInstance::encode(paths), QList<QByteArray>{message});
    }

    void manyPathsTakeSeveralMessages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("messages");
        QTest::newRow("256 paths") << 256 << 10 << 1;
        QTest::newRow("257 paths") << 257 << 10 << 2;
        QTest::newRow("300 paths") << 300 << 10 << 2;
        QTest::newRow("100 long paths") << 100 << 4000 << 2;
        QTest::newRow("20000 paths") << 20000 << 40 << 79;
    }

    // However many paths a launch names, each message keeps within the
    // limits, and the messages read back to the paths in order.
    void manyPathsTakeSeveralMessages()
    {
        QFETCH(int, count);
        QFETCH(int, length);
        QFETCH(int, messages);
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths.append(QStringLiteral("/%1").arg(i, length - 1, 10, QLatin1Char('0')));
        const QList<QByteArray> encoded = SingleInstance::encode(paths);
        QCOMPARE(encoded.size(), messages);
        QStringList back;
        for (qsizetype i = 0; i < encoded.size(); ++i) {
            const std::optional<SingleInstance::Message> decoded =
                SingleInstance::decode(encoded.at(i));
            QVERIFY(decoded);
            QCOMPARE(decoded->more, i + 1 < encoded.size());
            back += decoded->paths;
        }
        QCOMPARE(back, paths);
    }

    void secondLaunchHandsItsPathsToTheFirst()
    {
        RuntimeFolder runtime;
        SingleInstance first(runtime.path());
        QVERIFY(serve(first));
        const struct stat info = [&] {
            struct stat s {
            };
            ::stat(QFile::encodeName(first.socketPath()).constData(), &s);
            return s;
        }();
        QCOMPARE(int(info.st_mode & 077), 0);
        QSignalSpy opened(&first, &SingleInstance::activated);

        const QStringList paths{"/tmp/one.tsc", "/tmp/two words.tsc"};
        QVERIFY(whileserving([&] { return handover(runtime.path(), paths); }));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toStringList(), paths);

        // A launch with no script only brings the program forward.
        QVERIFY(whileserving([&] { return handover(runtime.path(), {}); }));
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(1).at(0).toStringList(), QStringList());
    }

    void nothingListeningMeansServing()
    {
        RuntimeFolder runtime;
        QCOMPARE(SingleInstance(runtime.path()).start({"/tmp/a.tsc"}), Start::Serving);
    }

    void staleSocketIsReplaced()
    {
        RuntimeFolder runtime;
        // A socket file nobody listens on, as a crashed run leaves it.
        const QString path = runtime.path() + QStringLiteral("/tarvoscript.socket");
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFile::exists(path));

        SingleInstance first(runtime.path());
        QCOMPARE(first.socketPath(), path);
        QVERIFY(serve(first));
        QSignalSpy opened(&first, &SingleInstance::activated);
        QVERIFY(whileserving([&] { return handover(runtime.path(), {"/a.tsc"}); }));
        QCOMPARE(opened.size(), 1);
    }

    void aBusyProgramIsWaitedFor_data()
    {
        QTest::addColumn<int>("then");
        QTest::addColumn<int>("paths");
        QTest::addColumn<int>("patience");
        QTest::addColumn<int>("start");
        QTest::newRow("answers once free")
            << int(BusyProgram::Answers) << 2 << SingleInstance::patience << int(Start::HandedOver);
        QTest::newRow("answers 300 paths once free")
            << int(BusyProgram::Answers) << 300 << SingleInstance::patience
            << int(Start::HandedOver);
        QTest::newRow("ends while waited for")
            << int(BusyProgram::Ends) << 2 << SingleInstance::patience << int(Start::Serving);
        QTest::newRow("busy past the patience")
            << int(BusyProgram::StaysBusy) << 2 << 300 << int(Start::Busy);
        QTest::newRow("busy past the patience, no paths")
            << int(BusyProgram::StaysBusy) << 0 << 300 << int(Start::Busy);
    }

    // A program that took the launch's connection lives: the launch waits
    // for its answer, takes over only once it has ended, and gives up after
    // its patience without starting a second program beside it.
    void aBusyProgramIsWaitedFor()
    {
        QFETCH(int, then);
        QFETCH(int, paths);
        QFETCH(int, patience);
        QFETCH(int, start);
        RuntimeFolder runtime;
        SingleInstance launch(runtime.path());
        const QStringList names = pathlist(paths);
        QStringList taken;
        ino_t busysocket = 0;
        {
            BusyProgram busy(launch.socketPath(), BusyProgram::Then(then));
            busysocket = inode(launch.socketPath());
            QCOMPARE(int(launch.start(names, patience)), start);
            taken = busy.taken();
        }
        switch (Start(start)) {
        case Start::HandedOver:
            QCOMPARE(taken, names);
            break;
        case Start::Serving:
            // The socket is this launch's now: a later launch reaches it.
            QVERIFY(whileserving([&] { return handover(runtime.path(), {"/a.tsc"}); }));
            break;
        default:
            // The busy program's socket is left to it.
            QCOMPARE(inode(launch.socketPath()), busysocket);
            QVERIFY(taken.isEmpty());
        }
    }

    // A launch that gave up on the busy program told its user that nothing
    // opens: once free, the program opens nothing of it.
    void aLaunchThatGaveUpOpensNothing()
    {
        RuntimeFolder runtime;
        SingleInstance first(runtime.path());
        QVERIFY(serve(first));
        QSignalSpy opened(&first, &SingleInstance::activated);
        // Busy: this thread serves nothing until the launch has given up.
        auto launch = std::async(std::launch::async, [&] {
            return SingleInstance(runtime.path()).start({"/gave up.tsc"}, 300);
        });
        QCOMPARE(launch.get(), Start::Busy);
        // Free again, it takes the connections in turn: the one of the launch
        // that gave up, then a later launch's.
        QVERIFY(whileserving([&] { return handover(runtime.path(), {"/later.tsc"}); }));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toStringList(), QStringList("/later.tsc"));
    }

    void manyPathsAreHandedOverWhole_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("257 paths") << 257;
        QTest::newRow("300 paths") << 300;
        QTest::newRow("20000 paths") << 20000;
    }

    // A launch naming more paths than one message holds hands them all over
    // at once, in order.
    void manyPathsAreHandedOverWhole()
    {
        QFETCH(int, count);
        RuntimeFolder runtime;
        SingleInstance first(runtime.path());
        QVERIFY(serve(first));
        QSignalSpy opened(&first, &SingleInstance::activated);
        const QStringList paths = pathlist(count);
        QVERIFY(whileserving([&] { return handover(runtime.path(), paths); }));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toStringList(), paths);
    }

    void junkIsIgnored_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not our message") << frame("GET / HTTP/1.0\r\n\r\n");
        QTest::newRow("relative path")
            << frame(QByteArrayLiteral("tarvoscript-open") + '\0' + "etc/passwd" + '\0');
        QTest::newRow("huge length") << QByteArray("\x7f\xff\xff\xff", 4) + "tarvoscript-open";
        QTest::newRow("oversized message")
            << frame(QByteArrayLiteral("tarvoscript-open") + '\0' + '/' +
                     QByteArray(SingleInstance::maxMessageBytes, 'x') + '\0');
        QTest::newRow("ends midway") << frame(message({"/a.tsc"})).chopped(3);
        QTest::newRow("ends before the last message")
            << frame(SingleInstance::encode(pathlist(300)).first());
    }

    void junkIsIgnored()
    {
        QFETCH(QByteArray, bytes);
        RuntimeFolder runtime;
        SingleInstance first(runtime.path());
        QVERIFY(serve(first));
        QSignalSpy opened(&first, &SingleInstance::activated);
        const QString path = first.socketPath();
        QVERIFY(!whileserving([&] { return sendraw(path, bytes); }));
        QCOMPARE(opened.size(), 0);
        // The server goes on serving.
        QVERIFY(whileserving([&] { return handover(runtime.path(), {"/a.tsc"}); }));
        QCOMPARE(opened.size(), 1);
    }

    void aMessageMayArriveInPieces()
    {
        RuntimeFolder runtime;
        SingleInstance first(runtime.path());
        QVERIFY(serve(first));
        QSignalSpy opened(&first, &SingleInstance::activated);
        const QByteArray bytes = frame(message({"/tmp/one.tsc", "/tmp/two.tsc"}));
        // The length itself split, then the message in uneven parts.
        const QList<QByteArray> pieces{bytes.left(1), bytes.mid(1, 2), bytes.mid(3, 10),
                                       bytes.mid(13)};
        const QString path = first.socketPath();
        QVERIFY(whileserving([&] { return sendpieces(path, pieces); }));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toStringList(), (QStringList{"/tmp/one.tsc", "/tmp/two.tsc"}));
    }

    void aSilentPeerHoldsUpNoOne()
    {
        RuntimeFolder runtime;
        SingleInstance first(runtime.path());
        QVERIFY(serve(first));
        QSignalSpy opened(&first, &SingleInstance::activated);
        QLocalSocket silent;
        silent.connectToServer(first.socketPath());
        QVERIFY(silent.waitForConnected(1000));
        silent.write(QByteArray(2, '\0')); // half a length, then nothing
        silent.flush();
        QVERIFY(whileserving([&] { return handover(runtime.path(), {"/a.tsc"}); }));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(silent.state(), QLocalSocket::ConnectedState);
    }

    void manyIdleConnectionsStarveNothing()
    {
        RuntimeFolder runtime;
        SingleInstance first(runtime.path());
        QVERIFY(serve(first));
        QSignalSpy opened(&first, &SingleInstance::activated);
        const qsizetype before = opensockets().size();
        const sockaddr_un address = [&] {
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            qstrncpy(a.sun_path, QFile::encodeName(first.socketPath()).constData(),
                     sizeof a.sun_path);
            return a;
        }();
        // The usual desktop limit on open files, here for this process only.
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
        int ready[2];
        int hold[2];
        QCOMPARE(::pipe(ready), 0);
        QCOMPARE(::pipe(hold), 0);
        const int connections = 1100;
        const pid_t child = ::fork();
        if (child == 0) {
            // Another process of this user that holds many connections and
            // says nothing. Only plain system calls: it is a copy of a
            // threaded process.
            ::close(ready[0]);
            ::close(hold[1]);
            rlimit most = saved;
            most.rlim_cur = most.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &most);
            for (int i = 0; i < connections; ++i) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (fd < 0 ||
                    ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address))
                    ::_exit(2);
            }
            char byte = 'r';
            if (::write(ready[1], &byte, 1) != 1)
                ::_exit(3);
            ::_exit(::read(hold[0], &byte, 1) >= 0 ? 0 : 4);
        }
        QVERIFY(child > 0);
        ::close(ready[1]);
        ::close(hold[0]);
        rlimit usual = saved;
        usual.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 1024);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &usual), 0);
        auto finish = qScopeGuard([&] {
            ::close(hold[1]); // the child ends
            ::close(ready[0]);
            int status = 0;
            ::waitpid(child, &status, 0);
            ::setrlimit(RLIMIT_NOFILE, &saved);
        });
        char byte = 0;
        QCOMPARE(whileserving([&] { return ::read(ready[0], &byte, 1); }), ssize_t(1));

        // A launch queued behind them all is served, and the program keeps
        // descriptors for its own files.
        QVERIFY(whileserving([&] { return handover(runtime.path(), {"/a.tsc"}); }));
        QCOMPARE(opened.size(), 1);
        QVERIFY2(opensockets().size() <= before + SingleInstance::maxPeers,
                 QByteArray::number(opensockets().size()));
        QFile file(runtime.path() + QStringLiteral("/a file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    void socketsStayOutOfStartedPrograms()
    {
        RuntimeFolder runtime;
        SingleInstance first(runtime.path());
        QVERIFY(serve(first));
        QLocalSocket silent;
        silent.connectToServer(first.socketPath());
        QVERIFY(silent.waitForConnected(1000));
        // The server takes the connection.
        QTRY_VERIFY(opensockets().size() >= 3);
        const QList<int> sockets = opensockets();
        for (int fd : sockets)
            QVERIFY2(::fcntl(fd, F_GETFD) & FD_CLOEXEC, qPrintable(QString::number(fd)));
    }

    void anotherUserIsTurnedAway()
    {
        if (::getuid() != 0)
            QSKIP("only the superuser can connect as another user");
        RuntimeFolder runtime;
        SingleInstance first(runtime.path());
        QVERIFY(serve(first));
        QSignalSpy opened(&first, &SingleInstance::activated);
        // Let the other user reach the socket, as a mistaken setup might.
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0711);
        ::chmod(QFile::encodeName(first.socketPath()).constData(), 0666);
        const QByteArray bytes = frame(message({"/a.tsc"}));
        const sockaddr_un address = [&] {
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            qstrncpy(a.sun_path, QFile::encodeName(first.socketPath()).constData(),
                     sizeof a.sun_path);
            return a;
        }();
        const pid_t child = ::fork();
        if (child == 0) {
            // Only plain system calls in the child: it is a copy of a threaded process.
            if (::setuid(65534) != 0)
                ::_exit(2);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
                ::_exit(3);
            // The server may close before the message is out; only an answer counts.
            ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
            char answer = 0;
            ::_exit(::read(fd, &answer, 1) == 1 && answer == 'k' ? 1 : 0);
        }
        QVERIFY(child > 0);
        int status = -1;
        while (::waitpid(child, &status, WNOHANG) == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0); // connected, but unanswered
        QCOMPARE(opened.size(), 0);
    }

    void noPrivateRuntimeFolderMeansRunningAlone()
    {
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        SingleInstance none;
        qputenv("XDG_RUNTIME_DIR", saved);
        QVERIFY(none.socketPath().isEmpty());
        QCOMPARE(none.start({"/a.tsc"}), Start::Alone);

        // A folder others may enter is no place for the socket.
        QTemporaryDir shared;
        ::chmod(QFile::encodeName(shared.path()).constData(), 0777);
        QVERIFY(SingleInstance(shared.path()).socketPath().isEmpty());
        QVERIFY(SingleInstance(shared.path() + QStringLiteral("/missing")).socketPath().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
