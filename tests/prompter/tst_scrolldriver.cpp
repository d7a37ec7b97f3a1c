/*
 * Tests ScrollDriver on a clock that the test moves by hand: each fixture's now is the time the
 * driver reads, and steps counts the calls to its step callback. The tests fix the period each
 * delay gives and the number of steps one second of advance calls yields. They also check how
 * stalls, stop and start, a speed change and a callback that stops the driver change that count.
 */
#include "prompter/scrolldriver.h"

#include <QtTest>

namespace {

// One second in the clock's units; every span and period below is measured in them.
constexpr qint64 second = 1'000'000'000;

// A driver on a clock the test moves by hand.
struct Fixture {
    qint64 now = 0;
    int steps = 0;
    // Both lambdas capture this, so a Fixture must stay where it was built; a copy's driver would
    // still read and count through the original.
    ScrollDriver driver{[this] { return now; }, [this] { ++steps; }};

    // Moves the clock in ticks and calls advance after each one, clamping the last tick so the
    // clock lands exactly on now plus span. For example, a 1 s span with 100 ms ticks makes ten
    // advance calls, and a tick of a whole second makes one. Returns only the steps counted during
    // this span.
    int runfor(qint64 span, qint64 tick = ScrollDriver::frame)
    {
        const int before = steps;
        for (qint64 end = now + span; now < end;) {
            now = std::min(now + tick, end);
            driver.advance();
        }
        return steps - before;
    }
};

} // namespace

class TestScrollDriver : public QObject
{
    Q_OBJECT

private slots:
    void periods_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<qint64>("period");
        const qint64 frame = ScrollDriver::frame;
        const qint64 unit = ScrollDriver::yieldunit;
        // Each extra unit of delay adds one yield unit to the period, so 10000 gives frame plus
        // 10002 units; a negative delay gives frame plus one unit.
        QTest::newRow("no delay: one frame and two yields") << 0 << frame + 2 * unit;
        QTest::newRow("slowest default step") << 10000 << frame + 10002 * unit;
        QTest::newRow("negative: one yield") << -5 << frame + unit;
    }
    void periods()
    {
        QFETCH(int, delay);
        QTEST(ScrollDriver::stepperiod(delay), "period");
    }

    void stepsPerSecondFollowTheDelay_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("expected");
        QTest::newRow("step 4: about one per frame") << 0 << 59;
        QTest::newRow("step 1: crawl") << 10000 << 8;
        QTest::newRow("step 2") << 5000 << 14;
        QTest::newRow("step 3") << 2500 << 23;
    }
    void stepsPerSecondFollowTheDelay()
    {
        QFETCH(int, delay);
        Fixture f;
        f.driver.setdelay(delay);
        f.driver.start();
        // One second of advance calls, one per frame, from a fresh start.
        QTEST(f.runfor(second), "expected");
    }

    void missedFramesRunTogether()
    {
        // The same second with one wake-up, with a wake-up per frame, and with
        // a wake-up every 100 ms: the same number of steps.
        Fixture smooth, stalled, jerky;
        for (Fixture *f : {&smooth, &stalled, &jerky})
            f->driver.start();
        // smooth advances once per frame, stalled makes one advance call after the whole second,
        // and jerky makes ten calls 100 ms apart.
        const int expected = smooth.runfor(second);
        QCOMPARE(stalled.runfor(second, second), expected);
        QCOMPARE(jerky.runfor(second, second / 10), expected);
    }

    void aLongStallIsNotMadeUpInFull()
    {
        Fixture f;
        f.driver.start();
        f.now += 30 * second;
        const int steps = f.driver.advance();
        // Thirty seconds have passed, yet the steps may not exceed what one second at the fastest
        // period would give, plus one.
        QVERIFY(steps <= second / ScrollDriver::stepperiod(0) + 1);
    }

    void stoppedNothingSteps()
    {
        Fixture f;
        f.driver.start();
        f.runfor(second / 2);
        f.driver.stop();
        // Five stopped seconds give no steps.
        QCOMPARE(f.runfor(5 * second), 0);
        QVERIFY(!f.driver.isactive());
        // Resuming starts one period later, not with the steps of the pause.
        f.driver.start();
        QCOMPARE(f.driver.nextdue(), f.now + ScrollDriver::stepperiod(0));
    }

    void aSpeedChangeReplansThePendingStep()
    {
        Fixture f;
        f.driver.setdelay(10000);
        f.driver.start();
        const qint64 started = f.now;
        f.now += ScrollDriver::frame; // well before the slow step falls due
        f.driver.advance();
        QCOMPARE(f.steps, 0);
        f.driver.setdelay(0);
        // The new period is counted from the start, not from the last advance: started plus
        // stepperiod(0) is frame plus two units, which is later than now (started plus frame), so
        // max picks it.
        QCOMPARE(f.driver.nextdue(), std::max(started + ScrollDriver::stepperiod(0), f.now));
        f.now += ScrollDriver::stepperiod(0);
        QCOMPARE(f.driver.advance(), 1);
    }

    void aStepMayStopTheDriver()
    {
        qint64 now = 0;
        int steps = 0;
        // Set only after the driver exists, because the callback needs the driver's address; the
        // callback runs only during advance, after that.
        ScrollDriver *self = nullptr;
        ScrollDriver driver([&] { return now; },
                            [&] {
                                if (++steps == 2)
                                    self->stop();
                            });
        self = &driver;
        driver.start();
        now += second;
        // A whole second has passed, but the callback stops the driver during the second step, so
        // advance returns 2.
        QCOMPARE(driver.advance(), 2);
        QVERIFY(!driver.isactive());
    }
};

QTEST_GUILESS_MAIN(TestScrollDriver)
#include "tst_scrolldriver.moc"
