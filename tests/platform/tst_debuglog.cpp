/*
 * Tests the debug log's two routes. With no sink set, a line goes to the system log, and it
 * reaches standard error only when echo is on. With a sink set, lines go to the sink, and setSink
 * returns the sink it replaced. stderrOfLogging does its logging in a forked child, so the child's
 * stderr and log settings never touch the test process.
 */
#include "platform/debuglog.h"
#include "support/logcapture.h"

#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a child process writes to standard error while it logs one line
// through the real system log.
QByteArray stderrOfLogging(bool echo, const QString &line)
{
    int pipefd[2];
    if (::pipe(pipefd) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    // The child points its stderr at the pipe, clears any sink and sets echo before writing. _exit
    // stops the child's copy of the process from running the parent's exit handlers.
    if (child == 0) {
        ::dup2(pipefd[1], STDERR_FILENO);
        ::close(pipefd[0]);
        DebugLog::setSink({});
        DebugLog::setEchoToStderr(echo);
        DebugLog::write(line);
        ::_exit(0);
    }
    ::close(pipefd[1]);
    QByteArray output;
    char buffer[512];
    ssize_t got;
    // The loop ends at end of file, which comes only once the child exits, because the parent has
    // already closed its own copy of the write end.
    while ((got = ::read(pipefd[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, got);
    ::close(pipefd[0]);
    // waitpid reaps the child; its status is not checked, so only the captured text decides the
    // tests.
    int status = 0;
    ::waitpid(child, &status, 0);
    return output;
}

} // namespace

class TestDebugLog : public QObject
{
    Q_OBJECT

private slots:
    void theTerminalStaysQuietUnlessAsked()
    {
        // With echo off, nothing at all is expected on stderr.
        QCOMPARE(stderrOfLogging(false, QStringLiteral("Doing scan")), QByteArray());
    }

    void askedForLinesReachStandardErrorThroughTheSystemLog()
    {
        const QByteArray output = stderrOfLogging(true, QString::fromUtf8("Doing scan é"));
        // The system log's own copy: its name and the process id before the line.
        QVERIFY2(output.startsWith("tarvoscript["), output.constData());
        // The é checks that the line reaches stderr as UTF-8, followed by exactly one newline.
        QVERIFY2(output.endsWith(QString::fromUtf8("]: Doing scan é\n").toUtf8()),
                 output.constData());
    }

    void testsReadTheLinesThroughTheirSink()
    {
        QStringList outer;
        {
            // LogCapture collects the lines written while it is in scope.
            LogCapture log;
            DebugLog::write(QStringLiteral("one"));
            QCOMPARE(log.lines, QStringList{"one"});
        }
        // setSink hands back the sink it replaces; putting that sink back keeps later tests'
        // logging as it was.
        DebugLog::Sink previous =
            DebugLog::setSink([&](const QString &line) { outer.append(line); });
        DebugLog::write(QStringLiteral("two"));
        DebugLog::setSink(std::move(previous));
        QCOMPARE(outer, QStringList{"two"});
    }
};

QTEST_GUILESS_MAIN(TestDebugLog)
#include "tst_debuglog.moc"
