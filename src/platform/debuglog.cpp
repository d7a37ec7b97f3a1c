/*
 * Sends each debug line to the installed sink or, when none is set, to the system log. The system
 * log is opened on its first line with the echo setting of that moment. Changing the echo closes
 * it, so the next line reopens it with the new setting.
 */
#include "platform/debuglog.h"

#include <syslog.h>

namespace {

// open records whether openlog has run; echo is read only when the log is opened.
struct SystemLog {
    bool echo = false;
    bool open = false;
};

SystemLog &systemlog()
{
    static SystemLog log;
    return log;
}

void writeToSystemLog(const QString &line)
{
    SystemLog &log = systemlog();
    if (!log.open) {
        // LOG_PERROR has the library itself copy each line to standard error.
        ::openlog("tarvoscript", LOG_PID | (log.echo ? LOG_PERROR : 0), LOG_USER);
        log.open = true;
    }
    ::syslog(LOG_DEBUG, "%s", line.toUtf8().constData());
}

DebugLog::Sink &currentSink()
{
    static DebugLog::Sink sink;
    return sink;
}

} // namespace

namespace DebugLog {

void write(const QString &line)
{
    if (currentSink())
        currentSink()(line);
    else
        writeToSystemLog(line);
}

Sink setSink(Sink sink)
{
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void setEchoToStderr(bool echo)
{
    SystemLog &log = systemlog();
    // An unchanged setting leaves an open log as it is.
    if (log.echo == echo)
        return;
    log.echo = echo;
    // openlog's options hold until closelog, so closing here is what lets the next write pick up
    // LOG_PERROR or drop it.
    if (log.open) {
        ::closelog();
        log.open = false;
    }
}

bool echoesToStderr()
{
    return systemlog().echo;
}

} // namespace DebugLog
