/*
 * Drives the full-screen prompter window from start to finish. A fake clock in nanoseconds
 * replaces the window's clock, so the scroll driver steps only when a test calls elapse. Scripts
 * are loaded as the client loads them and are converted on another thread, so openprompter waits
 * for loading to end. Tests press keys, click the bar, feed a local socket as the remote, and open
 * script windows to check where the keyboard and toolbar stand after prompting. init and cleanup
 * reset the clock and speed tables and close the window, so each test starts with a fresh one.
 */
#include "editor/docwin.h"
#include "editor/editorservices.h"
#include "editor/qzwg.h"
#include "prompter/clockcanvas.h"
#include "prompter/prompter.h"
#include "prompter/promptglobals.h"
#include "prompter/promptwin.h"
#include "script/scriptformat.h"
#include "support/fakedialogs.h"
#include "support/logcapture.h"
#include "support/scriptbits.h"
#include "support/scriptwindows.h"
#include "videocolumn/leftfield.h"
#include "windowing/dwtb.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The clock PromptWin reads after init, in nanoseconds; it moves only when elapse adds to it, so
// the test has full control of the scrolling.
qint64 fakenow = 0;

QString script(const QString &body)
{
    return scriptformat::head + body + scriptformat::tail;
}

QString words(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("Line %1 of the story\n").arg(i);
    return script(run(text));
}

// One paragraph of that many words, as a script.
QString paragraph(int count)
{
    const QStringList vocabulary =
        QStringLiteral("the council voted tonight to reopen harbour bridge after months of repairs")
            .split(' ');
    QString text;
    for (int word = 0; word < count; ++word)
        text += vocabulary[(word * 7 + word / 13) % vocabulary.size()] + QLatin1Char(' ');
    return script(run(text));
}

// Whether any pixel of the image is bright: the prompt text shows.
bool showstext(const QImage &image)
{
    // Stops at the first pixel brighter than 200 in grey.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 200)
                return true;
    return false;
}

} // namespace

class TestPromptWin : public QObject
{
    Q_OBJECT

    LogCapture quiet;
    // The fake dialogs record what would be shown; tests read boxes, and cleanup clears boxes and
    // messages.
    FakeDialogs dialogs;
    // Only its windows: the dialogs stay with the member above.
    ScriptWindows scriptwindows;

    PromptWin *openprompter(const QString &xml)
    {
        // instance gives the one prompter window and makes a new one when none exists, as the
        // Escape test shows.
        PromptWin *window = PromptWin::instance();
        window->loadfromtarvoclient(xml);
        // The script is converted on a thread of its own.
        if (!QTest::qWaitFor([window] { return !window->loading(); }, 30000))
            qWarning("the script was never converted");
        return window;
    }

    // Moves the fake clock on and lets the window's driver catch up.
    void elapse(PromptWin *window, qint64 nanoseconds)
    {
        fakenow += nanoseconds;
        // advance makes the driver take the steps due by the new time at once, with no timer
        // needed.
        window->driver().advance();
    }

    QString caption(PromptWin *window, const char *name)
    {
        if (auto *button = window->findChild<QPushButton *>(QLatin1String(name)))
            return button->text();
        return window->findChild<QLabel *>(QLatin1String(name))->text();
    }

    // The toolbar as the user sees it: each enabled item's caption, "|" for
    // the separator, "-" for a greyed-out item.
    static QString enabledbuttons(const docwin *window)
    {
        QStringList on;
        for (const QAction *item : window->mydwtb->actions())
            on << (item->isEnabled() ? (item->isSeparator() ? "|" : item->text()) : "-");
        return on.join(' ');
    }

private slots:
    // The script windows are set up once for the whole run, and cleanup ends the ones opened by
    // each test.
    void initTestCase() { scriptwindows.setUp(); }

    void init()
    {
        // The clock and the default speed tables are set before every test, because tests change
        // the step and the moves are read from these tables.
        PromptWin::setclock([] { return fakenow; });
        PromptGlobals::mymoves = QStringLiteral("0,1,1,1,1,2,3,4,5,6,7");
        PromptGlobals::mydelays = QStringLiteral("0,10000,5000,2500,0,0,0,0,0,0,0");
    }
    void cleanup()
    {
        // Unlike instance, existing makes no window, so when the prompter is already closed
        // nothing is done.
        if (PromptWin *window = PromptWin::existing()) {
            window->close();
            // The zero wait lets the close be handled before the steps that follow.
            QTest::qWait(0);
        }
        scriptwindows.end();
        editorservices::setprompter({});
        // Deferred deletes are delivered now, so a window closed above is gone and the next test
        // gets a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialogs.boxes.clear();
        dialogs.messages.clear();
    }

    void screens_data()
    {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<int>("index");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<int>("fontsize");
        QTest::addColumn<QRect>("canvas");
        const QRect main(0, 0, 1920, 1080);
        // Each row expects the chosen index and geometry, a font size of a twelfth of the screen
        // height rounded down, and a canvas 20 from the left and 50 from the top that is 100
        // narrower and 50 shorter than the screen: 1024 by 768 gives 64 and a 924 by 718 canvas.
        QTest::newRow("one screen") << QList<QRect>{QRect(0, 0, 1024, 768)} << 0
                                    << QRect(0, 0, 1024, 768) << 64 << QRect(20, 50, 924, 718);
        // With a second screen the prompter goes there, and 1050 / 12 = 87.5 gives 87.
        QTest::newRow("second screen beside")
            << QList<QRect>{main, QRect(1920, 0, 1680, 1050)} << 1 << QRect(1920, 0, 1680, 1050)
            << 87 << QRect(20, 50, 1580, 1000);
        QTest::newRow("second screen below, all of it")
            << QList<QRect>{main, QRect(0, 1080, 1280, 1024)} << 1 << QRect(0, 1080, 1280, 1024)
            << 85 << QRect(20, 50, 1180, 974);
        // With three screens it is still the second, not the largest.
        QTest::newRow("three screens: the second")
            << QList<QRect>{main, QRect(1920, 0, 1024, 768), QRect(2944, 0, 2560, 1440)} << 1
            << QRect(1920, 0, 1024, 768) << 64 << QRect(20, 50, 924, 718);
        // With no screen an 800 by 600 form is used, with font size 36 rather than a twelfth of
        // 600.
        QTest::newRow("no screen: the form")
            << QList<QRect>{} << 0 << QRect(0, 0, 800, 600) << 36 << QRect(20, 50, 700, 550);
    }
    void screens()
    {
        QFETCH(QList<QRect>, screens);
        const PromptScreen choice = choosescreen(screens);
        QTEST(choice.index, "index");
        QTEST(choice.geometry, "geometry");
        QTEST(choice.fontsize, "fontsize");
        QTEST(choice.canvas, "canvas");
    }

    void opensBlackWithItsBar()
    {
        PromptWin *window = PromptWin::instance();
        // A second call to instance gives the same window.
        QCOMPARE(PromptWin::instance(), window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Tarvo Prompt"));
        QVERIFY(window->isFullScreen());
        // The speed shows 8 before any script is loaded.
        QCOMPARE(caption(window, "speeddis"), QStringLiteral("8"));
        QCOMPARE(caption(window, "StartStopBt"), QStringLiteral("Running"));
        QCOMPARE(caption(window, "ResetBT"), QStringLiteral("Reset"));
        QVERIFY(!window->findChild<QCheckBox *>(QStringLiteral("Loopcb"))->isChecked());
        // Nothing on the bar takes the keys away from the key map.
        for (QWidget *child : window->findChildren<QWidget *>())
            QCOMPARE(child->focusPolicy(), Qt::NoFocus);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The font size and canvas follow the primary screen by the same rule as screens_data.
        QCOMPARE(window->session().myfontsize, screen.height() / 12);
        QCOMPARE(window->canvas()->geometry(),
                 QRect(20, 50, screen.width() - 100, screen.height() - 50));
    }

    void theBarSpansTheScreenInOneLook()
    {
        PromptWin *window = openprompter(words(5));
        const QImage shown = window->grab().toImage();
        // Row 45 holds the bar's light grey rule at the left edge, the middle and the right edge.
        const QColor rule(0xE2, 0xE2, 0xE2);
        for (int x : {0, window->width() / 2, window->width() - 1})
            QCOMPARE(shown.pixelColor(x, 45), rule);
        // The toggle, running, looks like the push button beside it.
        auto *startstop = window->findChild<QPushButton *>(QStringLiteral("StartStopBt"));
        auto *reset = window->findChild<QPushButton *>(QStringLiteral("ResetBT"));
        QVERIFY(startstop->isChecked());
        const QImage toggle = startstop->grab().toImage();
        const QImage push = reset->grab().toImage();
        // At three points the checked toggle must have the same colours as the push button.
        for (const QPoint &at : {QPoint(0, 20), QPoint(6, 20), QPoint(6, 4)})
            QCOMPARE(toggle.pixelColor(at), push.pixelColor(at));
    }

    void loadingStartsAtStepOneFromTheTop()
    {
        LogCapture log;
        PromptWin *window =
            openprompter(script(run("Good evening") + tag(tag("<type>DVE</type>"))));
        // The converted text gets four line ends before it, and the event line follows the run on
        // the same line.
        QTRY_COMPARE(window->session().myinbuffer, QStringLiteral("\n\n\n\nGood evening[ DVE ]\n"));
        // Loading sets step 1, sets both running and going, and starts at the top.
        QCOMPARE(caption(window, "speeddis"), QStringLiteral("1"));
        QVERIFY(window->session().myrunning && window->session().mygoing);
        QCOMPARE(window->session().curpos, 0);
        // The first wastetobuffer, at offset 0, is logged exactly once.
        QTRY_COMPARE(log.lines.filter(QStringLiteral("Beginning wastetobuffer 0")).size(), 1);
        // Step 1 crawls: one pixel per slow step.
        elapse(window, ScrollDriver::stepperiod(10000));
        // One period at step 1's delay of 10000 moves by step 1's move of 1.
        QCOMPARE(window->session().curpos, 1);
        // After a move the window logs its current height.
        QTRY_VERIFY(!log.lines.filter(QStringLiteral("Current Height ")).isEmpty());
    }

    void theTextShowsAndStaysOnEveryExpose()
    {
        PromptWin *window = openprompter(words(40));
        // Waits for the first tiles before grabbing, so the grab shows the text.
        QTRY_VERIFY(window->tiles().covers(0));
        QVERIFY(showstext(window->canvas()->grab().toImage()));
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(!window->session().myrunning);
        // Paused, a repaint shows the same text, not an empty area.
        QVERIFY(showstext(window->canvas()->grab().toImage()));
    }

    void keysDriveTheSpeedPauseAndPosition()
    {
        PromptWin *window = openprompter(words(5));
        // A digit key picks that step, and step 5 reads move 2 from the default table.
        QTest::keyClick(window, Qt::Key_5);
        QCOMPARE(caption(window, "speeddis"), QStringLiteral("5"));
        QCOMPARE(window->session().promptmove, 2);
        // Up lowers the step by one and Down raises it.
        QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(caption(window, "speeddis"), QStringLiteral("4"));
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Down);
        QCOMPARE(caption(window, "speeddis"), QStringLiteral("6"));
        // "!" picks step -1, which runs backwards with move -1.
        QTest::keyClicks(window, QStringLiteral("!"));
        QCOMPARE(window->session().myspeed, -1);
        QCOMPARE(window->session().promptmove, -1);
        // "0" gives step 0, and Up from there goes below zero, to -1.
        QTest::keyClicks(window, QStringLiteral("0"));
        QTest::keyClick(window, Qt::Key_Up);
        QCOMPARE(window->session().myspeed, -1);
        window->session().curpos = 300;
        // Right leaves the position as it is, while Left brings it back to 0.
        QTest::keyClick(window, Qt::Key_Right);
        QCOMPARE(window->session().curpos, 300);
        QTest::keyClick(window, Qt::Key_Left);
        QCOMPARE(window->session().curpos, 0);
        // Space pauses, so the button says Paused and the driver stops; a second Space runs it
        // again.
        QTest::keyClick(window, Qt::Key_Space);
        QCOMPARE(caption(window, "StartStopBt"), QStringLiteral("Paused"));
        QVERIFY(!window->driver().isactive());
        QTest::keyClick(window, Qt::Key_Space);
        QCOMPARE(caption(window, "StartStopBt"), QStringLiteral("Running"));
        QVERIFY(window->driver().isactive());
    }

    void barButtonsPauseAndReset()
    {
        PromptWin *window = openprompter(words(5));
        auto *startstop = window->findChild<QPushButton *>(QStringLiteral("StartStopBt"));
        // Clicking the toggle pauses and unchecks it.
        QTest::mouseClick(startstop, Qt::LeftButton);
        QVERIFY(!window->session().myrunning);
        QCOMPARE(startstop->text(), QStringLiteral("Paused"));
        QVERIFY(!startstop->isChecked());
        window->session().curpos = 120;
        // Reset goes back to the top and stays paused.
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("ResetBT")),
                          Qt::LeftButton);
        QCOMPARE(window->session().curpos, 0);
        QVERIFY(!window->session().myrunning);
        // Paused, nothing moves however long it stays so.
        elapse(window, 10'000'000'000);
        QCOMPARE(window->session().curpos, 0);
    }

    void reloadWhilePausedRunsOnFromTheSameOffset()
    {
        PromptWin *window = openprompter(words(100));
        // Step 4 moves 1 pixel with delay 0, so one second of fake time gives some offset.
        QTest::keyClick(window, Qt::Key_4);
        elapse(window, 1'000'000'000);
        const qint64 offset = window->session().curpos;
        QVERIFY(offset > 0);
        QTest::keyClick(window, Qt::Key_Space);
        // Reloading while paused keeps the same window, runs it again, and keeps the position and
        // the step.
        window->loadfromtarvoclient(words(120));
        QCOMPARE(PromptWin::existing(), window);
        QVERIFY(window->session().myrunning);
        // The button says what the prompter does.
        QCOMPARE(caption(window, "StartStopBt"), QStringLiteral("Running"));
        QCOMPARE(window->session().curpos, offset);
        QCOMPARE(window->session().myspeed, 4);
        // One period at delay 0 moves step 4's 1 pixel.
        elapse(window, ScrollDriver::stepperiod(0));
        QCOMPARE(window->session().curpos, offset + 1);
    }

    void aLongScriptReloadsWhileTheTextScrolls()
    {
        PromptWin *window = openprompter(words(1000));
        QTRY_VERIFY(window->tiles().covers(0));
        // Step 8 moves 5 pixels a step.
        QTest::keyClick(window, Qt::Key_8);
        elapse(window, 2'000'000'000);
        const QString before = window->session().myinbuffer;
        // Every turn of the event loop until the new text is there: the
        // scroll steps on, with the text on view.
        int turns = 0;
        QTimer turn;
        // While the old text is still in the buffer, each tick steps the fake clock by one period
        // of the current delay; once the buffer changes, a tick does nothing.
        connect(&turn, &QTimer::timeout, this, [&] {
            if (window->session().myinbuffer != before)
                return;
            ++turns;
            elapse(window, ScrollDriver::stepperiod(window->session().promptdelay));
        });
        turn.start(10);
        // A script many times the length of a long programme.
        const qint64 offset = window->session().curpos;
        // 150,000 lines, converted while the timer goes on stepping.
        window->loadfromtarvoclient(words(150'000));
        QTRY_VERIFY_WITH_TIMEOUT(window->session().myinbuffer != before, 60000);
        turn.stop();
        QVERIFY2(turns > 0, "the reload held up the scroll");
        // Each turn moved exactly one step, so the position is the start plus turns times the
        // move.
        QCOMPARE(window->session().curpos, offset + qint64(turns) * window->session().promptmove);
        // The canvas shows the row one move behind the position.
        QCOMPARE(window->canvas()->shownrow(),
                 window->session().curpos - window->session().promptmove);
    }

    void aLongParagraphShowsAllTheWayDown()
    {
        // One paragraph of 100,000 words, scrolled at step 9.
        PromptWin *window = openprompter(paragraph(100'000));
        QTest::keyClick(window, Qt::Key_9);
        QTRY_VERIFY_WITH_TIMEOUT(window->tiles().frameheight() > 0, 60000);
        const qint64 height = window->tiles().frameheight();
        for (int fifth = 1; fifth < 5; ++fifth) {
            // Each fifth of the frame is jumped to directly.
            window->session().curpos = height * fifth / 5;
            // Three seconds at step 9, a frame at a time, with a turn of the
            // event loop between frames.
            for (int frame = 0; frame < 180; ++frame) {
                elapse(window, ScrollDriver::frame);
                QCoreApplication::processEvents();
            }
            const qint64 row = window->canvas()->shownrow();
            // The view must have moved more than 1000 rows past where it was put, and its tiles
            // must come in and show text.
            QVERIFY(row > height * fifth / 5 + 1000);
            QTRY_VERIFY(window->tiles().covers(row));
            QVERIFY2(showstext(window->canvas()->grab().toImage()), QByteArray::number(row));
        }
        // Paused and running again, the text stays.
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(showstext(window->canvas()->grab().toImage()));
        QTest::keyClick(window, Qt::Key_Space);
        // One second after running again, the tiles at the shown row must still come in and show
        // text.
        elapse(window, 1'000'000'000);
        QTRY_VERIFY(window->tiles().covers(window->canvas()->shownrow()));
        QVERIFY(showstext(window->canvas()->grab().toImage()));
    }

    void theEndOfTheTextPauses()
    {
        PromptWin *window = openprompter(script(run("Short")));
        QTRY_VERIFY(window->tiles().frameheight() > 0);
        // A short text: the frame is the view and 20 rows.
        QCOMPARE(window->tiles().frameheight(), window->canvas()->height() + 20);
        QTest::keyClick(window, Qt::Key_9); // 6 pixels a step
        // At delay 0, five periods of 6 pixels move 30, past the 20 rows by which the frame
        // exceeds the canvas, so the end is reached.
        elapse(window, 5 * ScrollDriver::stepperiod(0));
        QVERIFY(!window->session().myrunning);
        // The pause shows the frame down to its last row.
        QCOMPARE(window->canvas()->shownrow(), 20);
        QCOMPARE(caption(window, "StartStopBt"), QStringLiteral("Paused"));
        // At the end the driver stops as well.
        QVERIFY(!window->driver().isactive());
    }

    void loopStartsAgainFromTheTop()
    {
        PromptWin *window = openprompter(script(run("Short")));
        QTRY_VERIFY(window->tiles().frameheight() > 0);
        window->findChild<QCheckBox *>(QStringLiteral("Loopcb"))->setChecked(true);
        QTest::keyClick(window, Qt::Key_9);
        // With loop on, the same 30 pixels go past the end and back to the top, still running, at
        // a row under 20.
        elapse(window, 5 * ScrollDriver::stepperiod(0));
        QVERIFY(window->session().myrunning);
        QVERIFY(window->session().curpos < 20);
    }

    void escapeThenPromptGivesAFreshPrompter()
    {
        PromptWin *window = openprompter(words(60));
        QTest::keyClick(window, Qt::Key_7);
        window->findChild<QCheckBox *>(QStringLiteral("Loopcb"))->setChecked(true);
        elapse(window, 1'000'000'000);
        QPointer<PromptWin> old = window;
        // Escape closes the prompter and clears both flags, and the window is deleted later, which
        // the QPointer shows.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!PromptWin::existing());
        QVERIFY(!old->session().mygoing && !old->session().myrunning);
        QTRY_VERIFY(old.isNull());

        PromptWin *fresh = openprompter(words(60));
        QVERIFY(fresh != nullptr);
        // The fresh window starts like a first one: step 1, at the top, running, with loop off.
        QCOMPARE(fresh->session().myspeed, 1);
        QCOMPARE(fresh->session().curpos, 0);
        QVERIFY(fresh->session().myrunning);
        QCOMPARE(caption(fresh, "StartStopBt"), QStringLiteral("Running"));
        QVERIFY(!fresh->findChild<QCheckBox *>(QStringLiteral("Loopcb"))->isChecked());
        // One loop only: a slow step moves one pixel, not two.
        elapse(fresh, ScrollDriver::stepperiod(10000));
        QCOMPARE(fresh->session().curpos, 1);
    }

    void olderScriptsAreNoticedAndPromptedAsTheyAre()
    {
        PromptWin *window = openprompter(QStringLiteral("Plain words"));
        // Input that is not XML brings up one notice box, and the text is still prompted as it is,
        // after the four line ends.
        QTRY_COMPARE(dialogs.boxes.size(), 1);
        QVERIFY(dialogs.boxes.first().startsWith(
            QStringLiteral("Notice: This is an older style script")));
        QCOMPARE(window->session().myinbuffer, QStringLiteral("\n\n\n\nPlain words"));
    }

    void anEmptyDocumentIsAnEmptyBlackFrame()
    {
        PromptWin *window = openprompter(script(QString()));
        // An empty script gives only the four line ends, a frame of some height, no bright pixel
        // and no box.
        QTRY_COMPARE(window->session().myinbuffer, QStringLiteral("\n\n\n\n"));
        QTRY_VERIFY(window->tiles().frameheight() > 0);
        QVERIFY(!showstext(window->canvas()->grab().toImage()));
        QVERIFY(dialogs.boxes.isEmpty());
    }

    void aTextThatCannotBeLaidOutLeavesANotice()
    {
        PromptWin *window = openprompter(words(3));
        QTRY_VERIFY(window->tiles().covers(0));
        // failed is emitted by hand; the window shows a one-line notice label and goes on drawing
        // the text it had.
        emit window->tiles().failed();
        auto *notice = window->findChild<QLabel *>(QStringLiteral("notice"));
        QVERIFY(notice->isVisible());
        QVERIFY(!notice->text().contains(QLatin1Char('\n')));
        QVERIFY(showstext(window->canvas()->grab().toImage()));
    }

    void clockDrawsOncePerSecond()
    {
        PromptWin *window = PromptWin::instance();
        auto *clock = window->findChild<myclockcanvas *>(QStringLiteral("timefield"));
        const int before = clock->drawcount();
        const QDate day(2024, 3, 1);
        // Two ticks within one second draw the clock once; the next second updates curtime and
        // draws again.
        window->clocktick(QDateTime(day, QTime(14, 3, 9, 100)));
        QCOMPARE(window->curtime(), QStringLiteral("14:03:09"));
        window->clocktick(QDateTime(day, QTime(14, 3, 9, 200)));
        QCOMPARE(clock->drawcount(), before + 1);
        window->clocktick(QDateTime(day, QTime(14, 3, 10)));
        QCOMPARE(window->curtime(), QStringLiteral("14:03:10"));
        QCOMPARE(clock->drawcount(), before + 2);
    }

    void theRemoteDrivesThePrompter()
    {
        QTemporaryDir dir;
        QLocalServer lircd;
        QVERIFY(lircd.listen(dir.filePath(QStringLiteral("lircd"))));
        // The variable is needed only while the window opens, and the test removes it right after.
        qputenv("LIRC_SOCKET_PATH", lircd.fullServerName().toLocal8Bit());
        PromptWin *window = openprompter(words(5));
        qunsetenv("LIRC_SOCKET_PATH");
        QVERIFY(lircd.waitForNewConnection(5000));
        QLocalSocket *client = lircd.nextPendingConnection();
        // A press, a first repeat that is no hold yet, and a real hold.
        client->write("0000000000000001 00 KEY_VOLUMEUP tv\n0000000000000001 01 KEY_VOLUMEUP tv\n"
                      "0000000000000001 05 KEY_VOLUMEUP tv\n");
        client->flush();
        // From step 1, the press adds one and the hold at repeat 05 adds one more, giving step 3;
        // the repeat at 01 adds nothing.
        QTRY_COMPARE(window->session().myspeed, 3);
        // KEY_PLAY pauses, and KEY_MENU then closes the prompter.
        client->write("0000000000000004 00 KEY_PLAY tv\n");
        client->flush();
        QTRY_VERIFY(!window->session().myrunning);
        client->write("0000000000000003 00 KEY_MENU tv\n");
        client->flush();
        QTRY_VERIFY(!PromptWin::existing());
        Q_UNUSED(window);
    }

    void thePromptCommandOpensThePrompter()
    {
        // After install, editorservices::prompt opens the window with the given script as its
        // acktext.
        prompter::install();
        const QString xml = words(2);
        editorservices::prompt(xml);
        QVERIFY(PromptWin::existing());
        QCOMPARE(PromptWin::existing()->acktext(), xml);
        QVERIFY(PromptWin::existing()->isVisible());
        // The prompter service is cleared again so later tests start without it.
        editorservices::setprompter({});
    }
    // The window the user goes back to after prompting has the keyboard
    // where it was, and its toolbar as it was.
    void escapeGivesTheScriptWindowBackAsItWas_data()
    {
        QTest::addColumn<bool>("inleftfield");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("events"); // the buttons up to Prompt
        QTest::newRow("from the right column")
            << false << 2 << "Anchor SOT V/O PKG FONT Graphic Remote DVE | Prompt";
        QTest::newRow("from a left field") << true << 1 << "- - - - FONT Graphic - - | Prompt";
    }
    void escapeGivesTheScriptWindowBackAsItWas()
    {
        QFETCH(bool, inleftfield);
        QFETCH(int, column);
        QFETCH(QString, events);
        prompter::install();
        // A V/O record with a 0:20 time, inside a tag with a note, between two runs.
        const QString vo = QStringLiteral("<tarvoobj><type>V/O</type><clip><path></path></clip>"
                                          "<time>0:20</time></tarvoobj>");
        docwin *window =
            scriptwindows.open(run("Good evening.") + tag(run("wide shot") + vo) + run("Bridge."));
        QVERIFY(window && QTest::qWaitForWindowActive(window));
        QTRY_VERIFY(!window->mylfields().isEmpty() && window->mylfields().first()->isVisible());
        VovuRudir *field = window->WGMain;
        if (inleftfield) {
            field = window->mylfields().first();
            // The click points lie in the first left field and in the main field; each must take
            // focus and set the window's column to 1 or 2.
            QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        } else {
            QTest::mouseClick(field->viewport(), Qt::LeftButton, {}, QPoint(40, 8));
        }
        QVERIFY(field->hasFocus());
        QCOMPARE(window->curcolumn, column);
        const QString before = enabledbuttons(window);
        const int caret = field->SelStart();
        // The first ten toolbar items end with the Prompt action at index 9.
        QCOMPARE(before.section(' ', 0, 9), events);

        QAction *prompt = window->mydwtb->actions().at(9);
        QCOMPARE(prompt->text(), QStringLiteral("Prompt"));
        // Clicking Prompt opens the prompter, which takes the keyboard, so the script window's
        // column goes to 0.
        QTest::mouseClick(window->mydwtb->widgetForAction(prompt), Qt::LeftButton);
        PromptWin *prompter = PromptWin::existing();
        QVERIFY(prompter);
        QTRY_VERIFY(prompter->isActiveWindow() && !prompter->loading());
        QCOMPARE(window->curcolumn, 0); // the script window let the keyboard go
        // Escape closes the prompter, and the script window must become active again with the same
        // focused field, column, selected field, toolbar and caret.
        QTest::keyClick(prompter, Qt::Key_Escape);
        QVERIFY(!PromptWin::existing());

        QTRY_VERIFY(window->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(window->curcolumn, column);
        QCOMPARE(window->curselfield.data(), field);
        QCOMPARE(enabledbuttons(window), before);
        QCOMPARE(field->SelStart(), caret);
    }

    // The remote closes the prompter while the user writes in another
    // script window: that window keeps the keyboard.
    void closingLeavesTheWindowTheUserWentTo()
    {
        prompter::install();
        // Two script windows; the prompter is opened from the first one with its Prompt button.
        docwin *prompted = scriptwindows.open(run("Good evening."));
        docwin *other = scriptwindows.open(run("Next story."));
        QVERIFY(prompted && other);
        prompted->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(prompted));
        QTest::mouseClick(prompted->mydwtb->widgetForAction(prompted->mydwtb->actions().at(9)),
                          Qt::LeftButton);
        PromptWin *prompter = PromptWin::existing();
        QVERIFY(prompter);
        QTRY_VERIFY(prompter->isActiveWindow() && !prompter->loading());
        // The user then goes to the other window, which gives its main field the focus.
        other->activateWindow();
        QTRY_VERIFY(other->WGMain->hasFocus());

        // Closing the prompter while the other window is active must not hand the keyboard back to
        // the window it was opened from.
        prompter->close();
        QCoreApplication::processEvents();
        QVERIFY(other->isActiveWindow());
        QVERIFY(other->WGMain->hasFocus());
        QCOMPARE(other->curcolumn, 2);
    }
};

// QTEST_MAIN runs the slots under a QApplication, which the widgets need.
QTEST_MAIN(TestPromptWin)
#include "tst_promptwin.moc"
