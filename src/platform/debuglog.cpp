#include "platform/debuglog.h"

#include <cstdio>

namespace {

void writeToStderr(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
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
        writeToStderr(line);
}

Sink setSink(Sink sink)
{
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

} // namespace DebugLog
