/*
 * Checks that CommandLine::parse turns a program name plus arguments into an action, a list of
 * scripts, a count of arguments left for Qt, a debug flag and an error text, and that the help and
 * version texts have their expected shape. arguments_data lists the cases as table rows. arguments
 * prepends the program name, parses, and compares each field, with scripts compared only when the
 * action is Run. The other two slots check the exact refusal message with its non-zero exit
 * status, and the fixed help and version texts.
 */
#include "shell/commandline.h"

#include <QTest>

using CommandLine::Action;

// The command line, read before Qt starts: help, version, scripts, Qt's own
// options, "--" and the options the program does not know.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void arguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("scripts");
        QTest::addColumn<int>("qtcount"); // of the arguments with the program's name
        QTest::addColumn<bool>("debugstderr");

        // Actions are stored as ints in the table, and arguments compares them with
        // int(parsed.action).
        const int run = int(Action::Run), help = int(Action::Help), version = int(Action::Version),
                  refuse = int(Action::Refuse);
        QTest::newRow("nothing") << QStringList() << run << QStringList() << 1 << false;
        // With no Qt option and no "--", every argument counts toward qtcount: the name plus two
        // scripts gives 3.
        QTest::newRow("scripts") << QStringList{"a.tsc", "/tmp/b c.tsc"} << run
                                 << QStringList{"a.tsc", "/tmp/b c.tsc"} << 3 << false;
        QTest::newRow("--help") << QStringList{"--help"} << help << QStringList() << 2 << false;
        QTest::newRow("-h") << QStringList{"-h"} << help << QStringList() << 2 << false;
        // The scripts column still lists both scripts, but arguments compares scripts only for
        // Run, so this column goes unchecked for Help.
        QTest::newRow("--help among scripts") << QStringList{"a.tsc", "--help", "b.tsc"} << help
                                              << QStringList{"a.tsc", "b.tsc"} << 4 << false;
        QTest::newRow("--version")
            << QStringList{"--version"} << version << QStringList() << 2 << false;
        // When two deciding options appear, the first one wins: --version before --help gives
        // Version.
        QTest::newRow("the first decides")
            << QStringList{"--version", "--help"} << version << QStringList() << 3 << false;
        // Refuse comes with a non-empty error, which arguments checks on its last line.
        QTest::newRow("unknown") << QStringList{"--bogus", "a.tsc"} << refuse
                                 << QStringList{"a.tsc"} << 3 << false;
        QTest::newRow("unknown short")
            << QStringList{"-x"} << refuse << QStringList() << 2 << false;
        // An unknown option refuses even when a deciding option follows it.
        QTest::newRow("unknown before --help")
            << QStringList{"--bogus", "--help"} << refuse << QStringList() << 3 << false;
        QTest::newRow("debug switch")
            << QStringList{"--debug-stderr", "a.tsc"} << run << QStringList{"a.tsc"} << 3 << true;
        // Everything after the first "--" is a script, even "--help", "-platform" and a second
        // "--". qtcount 2 counts only the name and a.tsc, which come before the "--".
        QTest::newRow("after --") << QStringList{"a.tsc",  "--",        "--odd.tsc",
                                                 "--help", "-platform", "--"}
                                  << run
                                  << QStringList{"a.tsc", "--odd.tsc", "--help", "-platform", "--"}
                                  << 2 << false;
        // Here the "--" is the first argument, so qtcount is 1, the name alone, and the switch
        // after it leaves debugstderr false.
        QTest::newRow("debug switch after -- is a script")
            << QStringList{"--", "--debug-stderr"} << run << QStringList{"--debug-stderr"} << 1
            << false;
        // A lone "-" is taken as a script name, not as an option.
        QTest::newRow("lone dash is a file")
            << QStringList{"-"} << run << QStringList{"-"} << 2 << false;
        // Qt options that take a separate value carry that value with them, so only a.tsc and
        // b.tsc are scripts. qtcount 14 is all 13 arguments plus the name, since Qt keeps them
        // all.
        QTest::newRow("Qt's options and their values")
            << QStringList{"-platform", "offscreen",
                           "a.tsc",     "--style",
                           "Fusion",    "-style=Fusion",
                           "-reverse",  "-qmljsdebugger=port:1",
                           "-display",  ":3",
                           "-geometry", "10x10",
                           "b.tsc"}
            << run << QStringList{"a.tsc", "b.tsc"} << 14 << false;
        // -reverse takes no value, so the a.tsc right after it is still a script.
        QTest::newRow("a Qt flag takes no value")
            << QStringList{"-reverse", "a.tsc"} << run << QStringList{"a.tsc"} << 3 << false;
    }

    void arguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QStringList, scripts);
        QFETCH(int, qtcount);
        QFETCH(bool, debugstderr);
        // The program name goes first, where argv[0] would be.
        const CommandLine::Parsed parsed =
            CommandLine::parse(QStringList{"tarvoscript"} + arguments);
        QCOMPARE(int(parsed.action), action);
        if (parsed.action == Action::Run)
            QCOMPARE(parsed.scripts, scripts);
        QCOMPARE(parsed.qtArgumentCount, qtcount);
        QCOMPARE(parsed.debugStderr, debugstderr);
        // The error text is empty exactly when the action is not Refuse.
        QCOMPARE(parsed.error.isEmpty(), parsed.action != Action::Refuse);
    }

    void unknownOptionIsNamedWithTheWayOut()
    {
        // A name that looks like an option is refused, and the message shows how to open it as a
        // script with "--".
        const CommandLine::Parsed parsed = CommandLine::parse({"tarvoscript", "--odd.tsc"});
        QCOMPARE(parsed.action, Action::Refuse);
        QCOMPARE(parsed.error, QString("tarvoscript: unknown option '--odd.tsc'\n"
                                       "To open a script of that name: tarvoscript -- --odd.tsc\n"
                                       "Try 'tarvoscript --help' for the options.\n"));
        // A refusal must end the program with a failing exit status.
        QVERIFY(CommandLine::refusedStatus != 0);
    }

    void texts()
    {
        QVERIFY(CommandLine::helptext().startsWith(
            "Usage: tarvoscript [OPTION]... [--] [SCRIPT]...\n"));
        // "--  " with two spaces expects the help to list the bare "--" entry itself, not just the
        // "--" found inside the other long options.
        for (const char *option : {"--help", "--version", "--debug-stderr", "--  "})
            QVERIFY2(CommandLine::helptext().contains(QLatin1String(option)), option);
        QVERIFY(CommandLine::helptext().endsWith('\n'));
        // TARVO_VERSION must be a string literal macro, because it is joined to the literal at
        // compile time.
        QCOMPARE(CommandLine::versiontext(), QString("Tarvo Script " TARVO_VERSION "\n"));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
