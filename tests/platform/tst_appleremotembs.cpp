#include "platform/appleremotembs.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// Records what the remote raises.
class RecordingRemote : public AppleRemoteMBS
{
public:
    QList<int> buttons;
    std::function<void()> onpress;

protected:
    void ButtonPressed(int button, bool pressed) override
    {
        QVERIFY(pressed);
        buttons.append(button);
        if (onpress)
            onpress();
    }
};

// A stand-in for the LIRC daemon: a Unix socket that the client library
// connects to through LIRC_SOCKET_PATH.
class FakeLircd
{
public:
    FakeLircd()
    {
        path = dir.filePath(QStringLiteral("lircd"));
        server.listen(path);
        qputenv("LIRC_SOCKET_PATH", path.toLocal8Bit());
    }
    ~FakeLircd() { qunsetenv("LIRC_SOCKET_PATH"); }

    // The daemon ends: the client's connection drops and the socket goes.
    void stop()
    {
        delete std::exchange(connection, nullptr);
        server.close();
    }

    // The connection of the one client.
    QLocalSocket *client()
    {
        if (!connection && server.waitForNewConnection(5000))
            connection = server.nextPendingConnection();
        return connection;
    }
    void send(const QByteArray &text)
    {
        client()->write(text);
        client()->flush();
    }

    QTemporaryDir dir;
    QString path;
    QLocalServer server;
    QLocalSocket *connection = nullptr;
};

sockaddr_un unixaddress(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    return address;
}

} // namespace

class TestAppleRemoteMBS : public QObject
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("code");
        QTest::newRow("volume up") << QByteArray("0000000000000001 00 KEY_VOLUMEUP tv") << 2;
        // A first repeat or a few come from a tap held a moment too long.
        QTest::newRow("volume up, first repeat")
            << QByteArray("0000000000000001 01 KEY_VOLUMEUP tv") << 0;
        QTest::newRow("volume up held")
            << QByteArray("0000000000000001 05 KEY_VOLUMEUP tv") << 4096;
        QTest::newRow("volume down") << QByteArray("0000000000000002 00 KEY_VOLUMEDOWN tv") << 4;
        QTest::newRow("volume down held")
            << QByteArray("0000000000000002 1a KEY_VOLUMEDOWN tv") << 8192;
        QTest::newRow("menu") << QByteArray("0000000000000003 00 KEY_MENU tv") << 8;
        QTest::newRow("menu held") << QByteArray("0000000000000003 05 KEY_MENU tv") << 512;
        QTest::newRow("play") << QByteArray("0000000000000004 00 KEY_PLAY tv") << 16;
        QTest::newRow("play/pause") << QByteArray("0000000000000004 00 KEY_PLAYPAUSE tv") << 16;
        QTest::newRow("play held") << QByteArray("0000000000000004 06 KEY_PLAY tv") << 1024;
        QTest::newRow("next") << QByteArray("0000000000000005 00 KEY_NEXT tv") << 32;
        QTest::newRow("right") << QByteArray("0000000000000005 00 KEY_RIGHT tv") << 32;
        QTest::newRow("right held") << QByteArray("0000000000000005 05 KEY_RIGHT tv") << 128;
        QTest::newRow("previous") << QByteArray("0000000000000006 00 KEY_PREVIOUS tv") << 64;
        QTest::newRow("left, long tap") << QByteArray("0000000000000006 04 KEY_LEFT tv") << 0;
        QTest::newRow("left held") << QByteArray("0000000000000006 05 KEY_LEFT tv") << 256;
        QTest::newRow("other button") << QByteArray("0000000000000007 00 KEY_POWER tv") << 0;
        QTest::newRow("broadcast") << QByteArray("BEGIN") << 0;
        QTest::newRow("bad repeat") << QByteArray("0000000000000001 zz KEY_MENU tv") << 0;
        QTest::newRow("bad code") << QByteArray("nothex 00 KEY_MENU tv") << 0;
        QTest::newRow("too few fields") << QByteArray("0000000000000001 00 KEY_MENU") << 0;
    }
    void lines()
    {
        QFETCH(QByteArray, line);
        QTEST(AppleRemoteMBS::buttoncode(line), "code");
    }

    void pressesArriveThroughTheDaemon()
    {
        FakeLircd lircd;
        RecordingRemote remote;
        remote.startListening();
        QVERIFY(remote.isRemoteAvailable());
        QVERIFY(lircd.client());
        // A broadcast block, a press, an unknown button, held repeats, and a
        // line that arrives in two pieces.
        lircd.send("BEGIN\nSIGHUP\nEND\n"
                   "0000000000000001 00 KEY_VOLUMEUP tv\n"
                   "0000000000000009 00 KEY_POWER tv\n"
                   "0000000000000001 01 KEY_VOLUMEUP tv\n"
                   "0000000000000001 05 KEY_VOLUMEUP tv\n"
                   "0000000000000001 06 KEY_VOLUMEUP tv\n"
                   "0000000000000004 00 KEY_PL");
        QTRY_COMPARE(remote.buttons, (QList<int>{2, 4096, 4096}));
        lircd.send("AY tv\n");
        QTRY_COMPARE(remote.buttons, (QList<int>{2, 4096, 4096, 16}));
    }

    void stoppingFromAHandlerDropsTheRest()
    {
        FakeLircd lircd;
        RecordingRemote remote;
        remote.onpress = [&remote] { remote.stopListening(); };
        remote.startListening();
        QVERIFY(lircd.client());
        lircd.send("0000000000000003 00 KEY_MENU tv\n0000000000000001 00 KEY_VOLUMEUP tv\n");
        QTRY_COMPARE(remote.buttons, (QList<int>{8}));
        QVERIFY(!remote.isRemoteAvailable());
        // The daemon sees the remote go; whatever was still unread is dropped.
        QTRY_COMPARE(lircd.client()->state(), QLocalSocket::UnconnectedState);
        QCoreApplication::processEvents();
        QCOMPARE(remote.buttons, (QList<int>{8}));
    }

    void aRestartedDaemonIsReachedAgain()
    {
        FakeLircd lircd;
        RecordingRemote remote;
        remote.startListening();
        QVERIFY(lircd.client());
        lircd.send("0000000000000004 00 KEY_PLAY tv\n");
        QTRY_COMPARE(remote.buttons, (QList<int>{16}));
        // The daemon stops: its socket file goes with it.
        lircd.stop();
        QTRY_VERIFY(!remote.isRemoteAvailable());
        // It starts again at the same place; the remote finds it by itself.
        QVERIFY(lircd.server.listen(lircd.path));
        QTRY_VERIFY_WITH_TIMEOUT(remote.isRemoteAvailable(), 10000);
        QVERIFY(lircd.client());
        lircd.send("0000000000000003 00 KEY_MENU tv\n");
        QTRY_COMPARE(remote.buttons, (QList<int>{16, 8}));
    }

    void aDaemonThatTakesNoConnectionHoldsUpNothing()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("lircd")));
        qputenv("LIRC_SOCKET_PATH", path);
        // Listening, but never accepting, with its queue full.
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const sockaddr_un address = unixaddress(path);
        QCOMPARE(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        QCOMPARE(::listen(listener, 0), 0);
        QList<int> queued;
        for (int i = 0; i < 64; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            queued.append(fd);
            if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
                break;
        }
        QCOMPARE(errno, EAGAIN);

        // Should starting wait on the daemon, this frees the queue after a
        // while so the test ends, and says so.
        std::atomic<bool> started = false;
        std::atomic<bool> rescued = false;
        std::thread watchdog([&] {
            for (int i = 0; i < 500 && !started; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!started) {
                rescued = true;
                ::close(::accept(listener, nullptr, nullptr));
            }
        });
        RecordingRemote remote;
        remote.startListening();
        started = true;
        watchdog.join();
        QVERIFY2(!rescued, "starting to listen waited for the daemon");
        QVERIFY(!remote.isRemoteAvailable());

        // Once the daemon takes connections again, the remote is reached.
        for (int fd : std::as_const(queued))
            ::close(fd);
        for (int fd; (fd = ::accept(listener, nullptr, nullptr)) >= 0;)
            ::close(fd);
        QTRY_VERIFY_WITH_TIMEOUT(remote.isRemoteAvailable(), 10000);
        pollfd waiting{listener, POLLIN, 0};
        QCOMPARE(::poll(&waiting, 1, 5000), 1);
        const int client = ::accept(listener, nullptr, nullptr);
        QVERIFY(client >= 0);
        const QByteArray press = "0000000000000004 00 KEY_PLAY tv\n";
        QCOMPARE(::write(client, press.constData(), size_t(press.size())), press.size());
        QTRY_COMPARE(remote.buttons, (QList<int>{16}));
        remote.stopListening();
        ::close(client);
        ::close(listener);
        qunsetenv("LIRC_SOCKET_PATH");
    }

    // Held repeats come faster than the speed steps can use: in one read, a
    // held button is raised at most as often as it takes to cross every step.
    // Presses are each a press of their own and always arrive.
    void heldRepeatsBeyondTheStepsAreDropped_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("raised");
        QTest::newRow("volume up held") << QByteArray("0000000000000001 05 KEY_VOLUMEUP tv\n")
                                        << 4096 << AppleRemoteMBS::usefulRepeats;
        QTest::newRow("volume down held") << QByteArray("0000000000000002 1a KEY_VOLUMEDOWN tv\n")
                                          << 8192 << AppleRemoteMBS::usefulRepeats;
        QTest::newRow("volume up pressed")
            << QByteArray("0000000000000001 00 KEY_VOLUMEUP tv\n") << 2 << 100;
    }
    void heldRepeatsBeyondTheStepsAreDropped()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, code);
        QFETCH(int, raised);
        FakeLircd lircd;
        RecordingRemote remote;
        remote.startListening();
        QVERIFY(lircd.client());
        // One write, so the remote reads it at once; the press after the
        // run always counts.
        lircd.send(line.repeated(100) + "0000000000000004 00 KEY_PLAY tv\n");
        QTRY_VERIFY(remote.buttons.endsWith(16));
        QCOMPARE(remote.buttons.count(code), raised);
        QCOMPARE(remote.buttons.size(), raised + 1);
    }

    // A daemon that never stops sending (held repeats, as fast as it can
    // write) must not keep the event loop in the remote's reading: presses
    // arrive and a zero-time timer fires while the flood goes on.
    void aFloodingDaemonLeavesTheEventLoopAnswering()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("lircd")));
        qputenv("LIRC_SOCKET_PATH", path);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = unixaddress(path);
        QCOMPARE(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        QCOMPARE(::listen(listener, 1), 0);

        // The daemon stops by itself after a while or an amount, whichever
        // comes first, so a remote stuck reading still lets the test end.
        std::atomic<bool> stop = false;
        std::atomic<bool> flooding = false;
        std::atomic<bool> finished = false;
        std::thread daemon([&] {
            pollfd waiting{listener, POLLIN, 0};
            if (::poll(&waiting, 1, 5000) == 1) {
                const int client = ::accept(listener, nullptr, nullptr);
                // A deep queue, so the daemon is never the slower side.
                const int queue = 8 * 1024 * 1024;
                ::setsockopt(client, SOL_SOCKET, SO_SNDBUFFORCE, &queue, sizeof queue);
                const QByteArray lines =
                    QByteArray("0000000000000001 05 KEY_VOLUMEUP tv\n").repeated(32 * 1024);
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                qint64 sent = 0;
                while (!stop && sent < qint64(512) * 1024 * 1024 &&
                       std::chrono::steady_clock::now() < deadline) {
                    const ssize_t wrote =
                        ::send(client, lines.constData(), size_t(lines.size()), MSG_NOSIGNAL);
                    if (wrote < 0 && errno != EINTR)
                        break;
                    sent += std::max<ssize_t>(wrote, 0);
                    flooding = true;
                }
                ::close(client);
            }
            finished = true;
        });

        RecordingRemote remote;
        remote.startListening();
        QTRY_VERIFY(flooding);
        QTRY_VERIFY(!remote.buttons.isEmpty());
        bool fired = false;
        bool stillflooding = false;
        QTimer::singleShot(0, [&] {
            fired = true;
            stillflooding = !finished;
        });
        QTRY_VERIFY_WITH_TIMEOUT(fired, 30000);
        stop = true;
        remote.stopListening();
        daemon.join();
        ::close(listener);
        qunsetenv("LIRC_SOCKET_PATH");
        QVERIFY2(stillflooding, "the event loop answered only once the daemon stopped");
    }

    void noDaemonNoRemoteSilently()
    {
        QTemporaryDir dir;
        qputenv("LIRC_SOCKET_PATH", dir.filePath(QStringLiteral("nothing-here")).toLocal8Bit());
        RecordingRemote remote;
        remote.startListening();
        QVERIFY(!remote.isRemoteAvailable());
        remote.stopListening();
        qunsetenv("LIRC_SOCKET_PATH");
    }
};

QTEST_GUILESS_MAIN(TestAppleRemoteMBS)
#include "tst_appleremotembs.moc"
