#include "prompter/scrollengine.h"

#include <QtTest>

using ScrollEngine::Outcome;

namespace {

struct Run {
    QList<Outcome> outcomes;
    QList<qint64> positions; // curpos after each step
    QList<qint64> shown;     // rows shown, in order
};

// Runs steps of the engine; paused is the step from which the caller paused.
Run scroll(qint64 start, int steps, qint64 frameheight, int viewheight, bool loop, int move,
           bool pauseatend)
{
    Run run;
    qint64 curpos = start;
    bool running = true;
    for (int i = 0; i < steps; ++i) {
        const ScrollEngine::Step step =
            ScrollEngine::step(curpos, running, frameheight, viewheight, loop, move);
        run.outcomes.append(step.outcome);
        run.positions.append(curpos);
        if (step.outcome == Outcome::Shown || step.outcome == Outcome::EndOfText)
            run.shown.append(step.shownrow);
        if (step.outcome == Outcome::EndOfText && pauseatend)
            running = false;
    }
    return run;
}

} // namespace

class TestScrollEngine : public QObject
{
    Q_OBJECT

private slots:
    void showsAndMoves()
    {
        const Run run = scroll(0, 3, 1000, 100, false, 5, true);
        QCOMPARE(run.shown, (QList<qint64>{0, 5, 10}));
        QCOMPARE(run.positions.last(), 15);
    }

    void stepZeroStandsStill()
    {
        const Run run = scroll(40, 3, 1000, 100, false, 0, true);
        QCOMPARE(run.shown, (QList<qint64>{40, 40, 40}));
    }

    void pausedDoesNothing()
    {
        qint64 curpos = 33;
        const auto step = ScrollEngine::step(curpos, false, 1000, 100, false, 5);
        QCOMPARE(step.outcome, Outcome::Paused);
        QCOMPARE(curpos, 33);
    }

    void endOfTextPausesAndStillMoves()
    {
        // Frame 120 high, view 100: the last view starts at row 20.
        const Run run = scroll(15, 3, 120, 100, false, 5, true);
        QCOMPARE(run.outcomes,
                 (QList<Outcome>{Outcome::Shown, Outcome::Shown, Outcome::EndOfText}));
        QCOMPARE(run.shown, (QList<qint64>{15, 20, 20}));
        // The step that finds the end still adds the move.
        QCOMPARE(run.positions.last(), 30);
    }

    void theEndShowsTheFramesLastRows()
    {
        // The moves fall short of the last view at row 20: the pause shows it.
        const Run run = scroll(12, 3, 120, 100, false, 5, true);
        QCOMPARE(run.outcomes,
                 (QList<Outcome>{Outcome::Shown, Outcome::Shown, Outcome::EndOfText}));
        QCOMPARE(run.shown, (QList<qint64>{12, 17, 20}));
    }

    void eachResumeAtTheEndPausesAgainUntilTheTop()
    {
        qint64 curpos = 110;
        int pauses = 0;
        // Each resume runs one step, which pauses again, until the text
        // restarts from the top.
        for (;;) {
            const auto step = ScrollEngine::step(curpos, true, 120, 100, false, 5);
            if (step.outcome == Outcome::Restarted)
                break;
            QCOMPARE(step.outcome, Outcome::EndOfText);
            ++pauses;
        }
        QCOMPARE(pauses, 2); // at 110 and 115; 120 restarts
        QCOMPARE(curpos, 5);
    }

    void loopRestartsAndFirstSliceIsOneMoveDown()
    {
        const Run run = scroll(20, 3, 120, 100, true, 5, false);
        QCOMPARE(run.outcomes, (QList<Outcome>{Outcome::Shown, Outcome::Looped, Outcome::Shown}));
        QCOMPARE(run.shown, (QList<qint64>{20, 5}));
    }

    void shorterNewFrameRestartsAtTheTop()
    {
        qint64 curpos = 5000;
        const auto step = ScrollEngine::step(curpos, true, 620, 600, false, 3);
        QCOMPARE(step.outcome, Outcome::Restarted);
        QCOMPARE(curpos, 3);
    }

    void reverseGoesAboveTheFrameWithoutLimit()
    {
        const Run run = scroll(2, 4, 1000, 100, false, -2, true);
        QCOMPARE(run.shown, (QList<qint64>{2, 0, -2, -4}));
        QCOMPARE(run.positions.last(), -6);
    }

    void unknownHeightNeverEnds()
    {
        const Run run = scroll(1'000'000, 2, ScrollEngine::heightnotknown, 100, false, 7, true);
        QCOMPARE(run.shown, (QList<qint64>{1'000'000, 1'000'007}));
    }

    void shortTextEndsOnceOffsetPasses20()
    {
        // A short text: frame = view + 20.
        const Run run = scroll(18, 3, 620, 600, false, 2, true);
        QCOMPARE(run.outcomes,
                 (QList<Outcome>{Outcome::Shown, Outcome::Shown, Outcome::EndOfText}));
    }
};

QTEST_GUILESS_MAIN(TestScrollEngine)
#include "tst_scrollengine.moc"
