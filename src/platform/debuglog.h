#pragma once

#include <QString>
#include <functional>

// The system debug log: the system log (syslog(3), which the journal
// collects), at debug priority under the name "tarvoscript". Lines go to
// standard error as well only when asked. Tests swap the sink to read lines.
namespace DebugLog {

using Sink = std::function<void(const QString &line)>;

void write(const QString &line);

// Replaces the sink and returns the previous one; an empty sink restores the
// system log.
Sink setSink(Sink sink);

// Copies every line of the system log to standard error too.
void setEchoToStderr(bool echo);
bool echoesToStderr();

// The ways to ask for the copy on standard error: this command-line switch,
// or this environment variable set to anything but "" or "0".
inline const QString stderrSwitch = QStringLiteral("--debug-stderr");
inline const char stderrVariable[] = "TARVOSCRIPT_DEBUG_STDERR";

} // namespace DebugLog
