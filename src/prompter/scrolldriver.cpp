#include "prompter/scrolldriver.h"

#include <algorithm>

ScrollDriver::ScrollDriver(Clock clock, std::function<void()> step, QObject *parent)
    : QObject(parent), m_clock(std::move(clock)), m_step(std::move(step))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { advance(); });
}

qint64 ScrollDriver::stepperiod(int promptdelay)
{
    // A negative delay still leaves the one yield every step makes.
    const qint64 yields = std::max(promptdelay + 1, 0) + 1;
    return frame + yields * yieldunit;
}

void ScrollDriver::start()
{
    if (m_active)
        return;
    m_active = true;
    m_laststep = m_clock();
    m_nextdue = m_laststep + m_period;
    schedule();
}

void ScrollDriver::stop()
{
    m_active = false;
    m_timer.stop();
}

void ScrollDriver::setdelay(int promptdelay)
{
    m_period = stepperiod(promptdelay);
    if (!m_active)
        return;
    m_nextdue = std::max(m_laststep + m_period, m_clock());
    schedule();
}

int ScrollDriver::advance()
{
    if (!m_active)
        return 0;
    const qint64 now = m_clock();
    if (now - m_nextdue > catchup)
        m_nextdue = now - catchup;
    int steps = 0;
    // A step may stop the driver (the end of the text pauses).
    while (m_active && m_nextdue <= now) {
        m_laststep = m_nextdue;
        m_nextdue += m_period;
        ++steps;
        m_step();
    }
    schedule();
    if (steps > 0)
        emit advanced();
    return steps;
}

void ScrollDriver::schedule()
{
    if (!m_active) {
        m_timer.stop();
        return;
    }
    const qint64 wait = std::max<qint64>(m_nextdue - m_clock(), 0);
    // Rounded up, so the timer never fires just before the step is due.
    m_timer.start(int((wait + 999'999) / 1'000'000));
}
