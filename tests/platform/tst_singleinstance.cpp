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
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A runtime folder as the session makes it: this user's only.
struct RuntimeFolder {
    QTemporaryDir dir;
    RuntimeFolder() { ::chmod(QFile::encodeName(dir.path()).constData(), 0700); }
    QString path() const { return dir.path(); }
};

QByteArray frame(const QByteArray &message)
{
    QByteArray header(4, '\0');
    qToBigEndian(quint32(message.size()), header.data());
    return header + message;
}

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
        const QByteArray head = QByteArrayLiteral("tarvoscript-open") + '\0';
        QTest::newRow("no paths") << head << true << QStringList();
        QTest::newRow("two paths") << head + "/a/b.tsc" + '\0' + "/c d/é.tsc" + '\0' << true
                                   << QStringList{"/a/b.tsc", QString::fromUtf8("/c d/é.tsc")};
        QTest::newRow("empty") << QByteArray() << false << QStringList();
        QTest::newRow("other program") << QByteArray("hello\0", 6) << false << QStringList();
        QTest::newRow("relative path") << head + "b.tsc" + '\0' << false << QStringList();
        QTest::newRow("unterminated") << head + "/b.tsc" << false << QStringList();
        QTest::newRow("not UTF-8") << head + "/\xff\xfe.tsc" + '\0' << false << QStringList();
        QTest::newRow("empty path") << head + '\0' << false << QStringList();
        QByteArray many = head;
        for (int i = 0; i <= SingleInstance::maxPaths; ++i)
            many += "/x" + QByteArray::number(i) + '\0';
        QTest::newRow("too many paths") << many << false << QStringList();
        QTest::newRow("too long") << head + "/" + QByteArray(SingleInstance::maxMessageBytes, 'x') +
                                         '\0'
                                  << false << QStringList();
    }

    void messages()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, ok);
        QFETCH(QStringList, paths);
        bool decoded = true;
        QCOMPARE(SingleInstance::decode(message, &decoded), paths);
        QCOMPARE(decoded, ok);
        if (ok)
            QCOMPARE(SingleInstance::encode(paths), message);
    }

    void secondLaunchHandsItsPathsToTheFirst()
    {
        RuntimeFolder runtime;
        SingleInstance first(runtime.path());
        QVERIFY(first.listen());
        const struct stat info = [&] {
            struct stat s {
            };
            ::stat(QFile::encodeName(first.socketPath()).constData(), &s);
            return s;
        }();
        QCOMPARE(int(info.st_mode & 077), 0);
        QSignalSpy opened(&first, &SingleInstance::activated);

        const QStringList paths{"/tmp/one.tsc", "/tmp/two words.tsc"};
        QVERIFY(whileserving([&] { return SingleInstance(runtime.path()).handoff(paths); }));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toStringList(), paths);

        // A launch with no script only brings the program forward.
        QVERIFY(whileserving([&] { return SingleInstance(runtime.path()).handoff({}); }));
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(1).at(0).toStringList(), QStringList());
    }

    void nothingListeningMeansRunningAlone()
    {
        RuntimeFolder runtime;
        QVERIFY(!SingleInstance(runtime.path()).handoff({"/tmp/a.tsc"}));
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
        QVERIFY(first.listen());
        QSignalSpy opened(&first, &SingleInstance::activated);
        QVERIFY(whileserving([&] { return SingleInstance(runtime.path()).handoff({"/a.tsc"}); }));
        QCOMPARE(opened.size(), 1);
    }

    void aLiveSocketIsNotTakenOver()
    {
        RuntimeFolder runtime;
        SingleInstance first(runtime.path());
        QVERIFY(first.listen());
        SingleInstance second(runtime.path());
        // The kernel takes the probe's connection without the first serving it.
        QVERIFY(!second.listen());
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
        QTest::newRow("ends midway") << frame(SingleInstance::encode({"/a.tsc"})).chopped(3);
    }

    void junkIsIgnored()
    {
        QFETCH(QByteArray, bytes);
        RuntimeFolder runtime;
        SingleInstance first(runtime.path());
        QVERIFY(first.listen());
        QSignalSpy opened(&first, &SingleInstance::activated);
        const QString path = first.socketPath();
        QVERIFY(!whileserving([&] { return sendraw(path, bytes); }));
        QCOMPARE(opened.size(), 0);
        // The server goes on serving.
        QVERIFY(whileserving([&] { return SingleInstance(runtime.path()).handoff({"/a.tsc"}); }));
        QCOMPARE(opened.size(), 1);
    }

    void aMessageMayArriveInPieces()
    {
        RuntimeFolder runtime;
        SingleInstance first(runtime.path());
        QVERIFY(first.listen());
        QSignalSpy opened(&first, &SingleInstance::activated);
        const QByteArray bytes = frame(SingleInstance::encode({"/tmp/one.tsc", "/tmp/two.tsc"}));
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
        QVERIFY(first.listen());
        QSignalSpy opened(&first, &SingleInstance::activated);
        QLocalSocket silent;
        silent.connectToServer(first.socketPath());
        QVERIFY(silent.waitForConnected(1000));
        silent.write(QByteArray(2, '\0')); // half a length, then nothing
        silent.flush();
        QVERIFY(whileserving([&] { return SingleInstance(runtime.path()).handoff({"/a.tsc"}); }));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(silent.state(), QLocalSocket::ConnectedState);
    }

    void manyIdleConnectionsStarveNothing()
    {
        RuntimeFolder runtime;
        SingleInstance first(runtime.path());
        QVERIFY(first.listen());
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
        QVERIFY(whileserving([&] { return SingleInstance(runtime.path()).handoff({"/a.tsc"}); }));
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
        QVERIFY(first.listen());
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
        QVERIFY(first.listen());
        QSignalSpy opened(&first, &SingleInstance::activated);
        // Let the other user reach the socket, as a mistaken setup might.
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0711);
        ::chmod(QFile::encodeName(first.socketPath()).constData(), 0666);
        const QByteArray bytes = frame(SingleInstance::encode({"/a.tsc"}));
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
        QVERIFY(!none.listen());
        QVERIFY(!none.handoff({"/a.tsc"}));

        // A folder others may enter is no place for the socket.
        QTemporaryDir shared;
        ::chmod(QFile::encodeName(shared.path()).constData(), 0777);
        QVERIFY(SingleInstance(shared.path()).socketPath().isEmpty());
        QVERIFY(SingleInstance(shared.path() + QStringLiteral("/missing")).socketPath().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
