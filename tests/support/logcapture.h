#pragma once

#include "platform/debuglog.h"

#include <QStringList>

// Collects the debug log's lines while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        m_previous = DebugLog::setSink([this](const QString &line) { lines.append(line); });
    }
    ~LogCapture() { DebugLog::setSink(std::move(m_previous)); }

    QStringList lines;

private:
    DebugLog::Sink m_previous;
};
