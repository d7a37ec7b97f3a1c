/*
 * Table tests for the prompter's speed settings. speedfield turns one comma-separated field into a
 * bounded integer. setupspeeds reads the move and delay strings in PromptGlobals into a session's
 * speedmove and speeddelay lists. selectspeed then picks one entry of those lists and sets the
 * session's speed, move and delay. The globals must be set before setupspeeds runs, since it
 * builds the lists from them.
 */
#include "prompter/promptglobals.h"
#include "prompter/promptsession.h"

#include <QtTest>

using namespace PromptGlobals;

class TestPromptSpeeds : public QObject
{
    Q_OBJECT

private slots:
    void fields_data()
    {
        // Each row gives one raw field and the integer speedfield must return between -largestmove
        // and largestmove; the rows take that bound to be 10000.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << "7" << 7;
        QTest::newRow("blanks around") << " 12 " << 12;
        QTest::newRow("negative") << "-3" << -3;
        // Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2, not -3.
        QTest::newRow("fraction truncated") << "2.9" << 2;
        QTest::newRow("negative fraction truncated") << "-2.9" << -2;
        QTest::newRow("leading number of a word") << "5px" << 5;
        QTest::newRow("not a number") << "fast" << 0;
        QTest::newRow("empty") << "" << 0;
        // Values past the bound are held at it rather than wrapped, in floating form or as
        // integers: 99999999999 does not fit in 32 bits yet still gives 10000.
        QTest::newRow("huge saturates to the bound") << "1e20" << 10000;
        QTest::newRow("huge negative") << "-1e20" << -10000;
        QTest::newRow("past 32 bits") << "99999999999" << 10000;
        QTest::newRow("exponent") << "2e3" << 2000;
    }
    void fields()
    {
        QFETCH(QString, field);
        QFETCH(int, expected);
        QCOMPARE(speedfield(field, -largestmove, largestmove), expected);
    }

    void tables_data()
    {
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("delays");
        QTest::addColumn<QList<int>>("expectedmoves");
        QTest::addColumn<QList<int>>("expecteddelays");
        // Each row sets the two strings and expects the lists setupspeeds builds: the move string
        // sets how many steps there are, and the delay list is cut or padded with 0 to match it.
        QTest::newRow("defaults") << "0,1,1,1,1,2,3,4,5,6,7"
                                  << "0,10000,5000,2500,0,0,0,0,0,0,0"
                                  << QList<int>{0, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7}
                                  << QList<int>{0, 10000, 5000, 2500, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("fewer delays give 0") << "0,1,2"
                                             << "5" << QList<int>{0, 1, 2} << QList<int>{5, 0, 0};
        QTest::newRow("extra delays ignored") << "3"
                                              << "1,2,3" << QList<int>{3} << QList<int>{1};
        QTest::newRow("empty moves: no steps") << ""
                                               << "1,2" << QList<int>{} << QList<int>{};
        QTest::newRow("empty fields are 0") << "1,,2"
                                            << ",," << QList<int>{1, 0, 2} << QList<int>{0, 0, 0};
        // Moves are held to plus or minus largestmove and delays to at most largestdelay, while a
        // negative delay such as -7 comes back as -1.
        QTest::newRow("hand-edited extremes held")
            << "1e20,-1e20"
            << "1e20,-7" << QList<int>{largestmove, -largestmove} << QList<int>{largestdelay, -1};
    }
    void tables()
    {
        QFETCH(QString, moves);
        QFETCH(QString, delays);
        QFETCH(QList<int>, expectedmoves);
        QFETCH(QList<int>, expecteddelays);
        // setupspeeds reads these globals, so they are set before the session is made and set up.
        mymoves = moves;
        mydelays = delays;
        PromptSession session;
        session.setupspeeds();
        QCOMPARE(session.speedmove, expectedmoves);
        QCOMPARE(session.speeddelay, expecteddelays);
    }

    void steps_data()
    {
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("delays");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("move");
        QTest::addColumn<int>("delay");
        // With the default tables, step 9 reads index 9 of the moves, which is 6, and index 9 of
        // the delays, which is 0.
        const QString moves = QStringLiteral("0,1,1,1,1,2,3,4,5,6,7");
        const QString delays = QStringLiteral("0,10000,5000,2500,0,0,0,0,0,0,0");
        QTest::newRow("1") << moves << delays << 1 << 1 << 1 << 10000;
        QTest::newRow("4") << moves << delays << 4 << 4 << 1 << 0;
        QTest::newRow("9") << moves << delays << 9 << 9 << 6 << 0;
        // A negative step reads the same entry as its positive twin, with the move's sign turned:
        // -1 gives move -1 and step 1's delay, 10000.
        QTest::newRow("-1 reverses step 1") << moves << delays << -1 << -1 << -1 << 10000;
        QTest::newRow("-10") << moves << delays << -10 << -10 << -7 << 0;
        // Steps beyond the table are clamped to its last index, 10 for an eleven-entry table, and
        // keep their sign.
        QTest::newRow("25 clamps to 10") << moves << delays << 25 << 10 << 7 << 0;
        QTest::newRow("-25 clamps to -10") << moves << delays << -25 << -10 << -7 << 0;
        QTest::newRow("0 stands still") << moves << delays << 0 << 0 << 0 << 0;
        // A short table: the step shown is the step that moves.
        QTest::newRow("past a short table") << "0,1,2"
                                            << "5" << 5 << 2 << 2 << 0;
        // With moves 0,1,2 and delays 5, padded to 5,0,0, step -5 clamps to -2 and reads move 2
        // and delay 0.
        QTest::newRow("reverse past a short table") << "0,1,2"
                                                    << "5" << -5 << -2 << -2 << 0;
        // Empty strings give no entries, so any step leaves speed, move and delay at 0.
        QTest::newRow("no table") << ""
                                  << "" << 3 << 0 << 0 << 0;
    }
    void steps()
    {
        QFETCH(QString, moves);
        QFETCH(QString, delays);
        QFETCH(int, step);
        mymoves = moves;
        mydelays = delays;
        PromptSession session;
        session.setupspeeds();
        // Both fields start at 99, so the rows show that selectspeed writes them even when the
        // table is empty.
        session.promptmove = 99;
        session.promptdelay = 99;
        session.selectspeed(step);
        QTEST(session.myspeed, "speed");
        QTEST(session.promptmove, "move");
        QTEST(session.promptdelay, "delay");
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no windows.
QTEST_GUILESS_MAIN(TestPromptSpeeds)
#include "tst_promptspeeds.moc"
