#include "platform/appleremotembs.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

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

} // namespace

class tst_appleremotembs : public QObject
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("code");
        QTest::newRow("volume up") << QByteArray("0000000000000001 00 KEY_VOLUMEUP tv") << 2;
        QTest::newRow("volume up held")
            << QByteArray("0000000000000001 01 KEY_VOLUMEUP tv") << 4096;
        QTest::newRow("volume down") << QByteArray("0000000000000002 00 KEY_VOLUMEDOWN tv") << 4;
        QTest::newRow("volume down held")
            << QByteArray("0000000000000002 1a KEY_VOLUMEDOWN tv") << 8192;
        QTest::newRow("menu") << QByteArray("0000000000000003 00 KEY_MENU tv") << 8;
        QTest::newRow("menu held") << QByteArray("0000000000000003 05 KEY_MENU tv") << 512;
        QTest::newRow("play") << QByteArray("0000000000000004 00 KEY_PLAY tv") << 16;
        QTest::newRow("play/pause") << QByteArray("0000000000000004 00 KEY_PLAYPAUSE tv") << 16;
        QTest::newRow("play held") << QByteArray("0000000000000004 03 KEY_PLAY tv") << 1024;
        QTest::newRow("next") << QByteArray("0000000000000005 00 KEY_NEXT tv") << 32;
        QTest::newRow("right") << QByteArray("0000000000000005 00 KEY_RIGHT tv") << 32;
        QTest::newRow("right held") << QByteArray("0000000000000005 02 KEY_RIGHT tv") << 128;
        QTest::newRow("previous") << QByteArray("0000000000000006 00 KEY_PREVIOUS tv") << 64;
        QTest::newRow("left held") << QByteArray("0000000000000006 02 KEY_LEFT tv") << 256;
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
                   "0000000000000001 02 KEY_VOLUMEUP tv\n"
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
        QTest::qWait(50);
        QCOMPARE(remote.buttons, (QList<int>{8}));
    }

    void theDaemonGoingAwayEndsTheRemote()
    {
        FakeLircd lircd;
        RecordingRemote remote;
        remote.startListening();
        QVERIFY(lircd.client());
        lircd.send("0000000000000004 00 KEY_PLAY tv\n");
        lircd.client()->disconnectFromServer();
        QTRY_VERIFY(!remote.isRemoteAvailable());
        QCOMPARE(remote.buttons, (QList<int>{16}));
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

QTEST_GUILESS_MAIN(tst_appleremotembs)
#include "tst_appleremotembs.moc"
