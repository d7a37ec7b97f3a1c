#pragma once

#include <QString>
#include <functional>

// The system debug log. On Linux it is the process's standard error, which a
// desktop session routes to the journal. Tests swap the sink to read lines.
namespace DebugLog {

using Sink = std::function<void(const QString &line)>;

void write(const QString &line);

// Replaces the sink and returns the previous one; an empty sink restores stderr.
Sink setSink(Sink sink);

} // namespace DebugLog
