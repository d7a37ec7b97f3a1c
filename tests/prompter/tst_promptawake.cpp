/*
 * Tests that the prompter holds the desktop screen saver off only while text scrolls. It starts a
 * private dbus-daemon and publishes a fake org.freedesktop.ScreenSaver object on it. The session
 * bus address is pointed at that daemon, so Inhibit and UnInhibit calls land in the fake, whose
 * holds map then shows how many holds are live. The prompter's clock is replaced by fakenow, so
 * the test can jump to the end of the text. A second test drives ScreenSaverInhibitor directly,
 * holding and releasing before the service has answered.
 */
#include "platform/screensaver.h"
#include "prompter/promptglobals.h"
#include "prompter/promptwin.h"
#include "script/scriptformat.h"
#include "support/logcapture.h"
#include "support/scriptbits.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QtTest>

namespace {

// Time returned by the clock given to PromptWin::setclock; the first test moves it ahead to reach
// the end of the text.
qint64 fakenow = 0;

// The desktop's screen-saver inhibit service, as a session would offer it.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // Entries are removed on UnInhibit, so the map's size is the number of holds still live.
    QMap<uint, QString> holds; // cookie: application and reason
    // Counts every Inhibit call, including ones later released; the second test compares against
    // it.
    int asked = 0;

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        ++asked;
        // Cookies start at 1 and grow by one per call, so none is reused in a run. The value
        // stored is, for example, "Tarvo Script/Prompting".
        holds.insert(++m_last, application + QLatin1Char('/') + reason);
        return m_last;
    }
    void UnInhibit(uint cookie) { holds.remove(cookie); }

private:
    uint m_last = 0;
};

} // namespace

class TestPromptAwake : public QObject
{
    Q_OBJECT

    LogCapture quiet;
    QProcess bus;
    FakeScreenSaver screensaver;

private slots:
    void initTestCase()
    {
        // A session bus of the test's own, with the fake service on it.
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address")});
        QVERIFY2(bus.waitForStarted(), "dbus-daemon is needed (scripts/install-deps)");
        // With --print-address the daemon writes its address as its first line; allow up to 20 s
        // for it.
        QTRY_VERIFY_WITH_TIMEOUT(bus.canReadLine(), 20000);
        const QByteArray address = bus.readLine().trimmed();
        // Set before any session connection is made, so the code under test reaches this private
        // bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QDBusConnection service =
            QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("desktop"));
        QVERIFY(service.isConnected());
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screensaver,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        // These globals are set once, before the first test creates the window.
        PromptWin::setclock([] { return fakenow; });
        PromptGlobals::mymoves = QStringLiteral("0,1,1,1,1,2,3,4,5,6,7");
        PromptGlobals::mydelays = QStringLiteral("0,10000,5000,2500,0,0,0,0,0,0,0");
    }
    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
        bus.kill();
        bus.waitForFinished();
    }

    void theDisplayStaysOnWhileTheTextScrolls()
    {
        PromptWin *window = PromptWin::instance();
        window->loadfromtarvoclient(scriptformat::head + run(QStringLiteral("Good evening")) +
                                    scriptformat::tail);
        // Calls cross the bus asynchronously, so QTRY polls until the hold shows up.
        QTRY_COMPARE(screensaver.holds.size(), 1);
        QCOMPARE(screensaver.holds.first(), QStringLiteral("Tarvo Script/Prompting"));
        // Paused, the display may blank; running again, it is held again.
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(screensaver.holds.isEmpty());
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_COMPARE(screensaver.holds.size(), 1);
        // The end of the text pauses, and lets go.
        QTRY_VERIFY(window->tiles().frameheight() > 0);
        QTest::keyClick(window, Qt::Key_9);
        // One huge jump of the fake clock and a single advance are expected to reach the end and
        // stop the run.
        fakenow += 1'000'000'000;
        window->driver().advance();
        QVERIFY(!window->session().myrunning);
        QTRY_VERIFY(screensaver.holds.isEmpty());
        // Closing lets go too.
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_COMPARE(screensaver.holds.size(), 1);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(screensaver.holds.isEmpty());
    }

    void aHoldLetGoBeforeItsAnswerIsStillReleased()
    {
        // The first test has already made Inhibit calls, so only the increase is checked.
        const int asked = screensaver.asked;
        {
            // Hold, release and hold again before any reply arrives, then destroy the inhibitor.
            // Exactly one Inhibit must reach the service, and no hold may be left once the scope
            // ends.
            ScreenSaverInhibitor awake;
            awake.hold(QStringLiteral("Prompting"));
            awake.release();
            awake.hold(QStringLiteral("Prompting"));
            QVERIFY(awake.isHeld());
        }
        QTRY_COMPARE(screensaver.asked, asked + 1);
        QTRY_VERIFY(screensaver.holds.isEmpty());
    }
};

QTEST_MAIN(TestPromptAwake)
#include "tst_promptawake.moc"
