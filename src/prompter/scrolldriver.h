#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// Paces the scroll loop on the GUI thread by time. A step is due one display
// frame plus (delay + 2) yield units after the one before, so the slow speed
// steps crawl and the fast ones move every frame. When the thread was busy,
// the steps that fell due meanwhile run together, so the pixels per second do
// not depend on the machine. Stopped, it sets no timer at all.
class ScrollDriver : public QObject
{
    Q_OBJECT

public:
    // A monotonic clock in nanoseconds.
    using Clock = std::function<qint64()>;

    static constexpr qint64 frame = 1'000'000'000 / 60;
    static constexpr qint64 yieldunit = 10'000;
    // The longest stretch of missed steps that is made up for: after a longer
    // stall (a suspended machine) the prompt goes on rather than jumping.
    static constexpr qint64 catchup = 1'000'000'000;

    ScrollDriver(Clock clock, std::function<void()> step, QObject *parent = nullptr);

    // The time from one step to the next at that delay.
    static qint64 stepperiod(int promptdelay);

    // Starts stepping; the first step falls due one period from now.
    void start();
    void stop();
    bool isactive() const { return m_active; }
    // A new delay: the pending step is planned again from the last one.
    void setdelay(int promptdelay);
    // Runs the steps that are due by the clock's present time and sets the
    // timer for the next one. Returns the number of steps run.
    int advance();
    // When the next step falls due, on the driver's clock.
    qint64 nextdue() const { return m_nextdue; }

signals:
    // One or more steps ran.
    void advanced();

private:
    void schedule();

    Clock m_clock;
    std::function<void()> m_step;
    QTimer m_timer;
    bool m_active = false;
    qint64 m_period = stepperiod(0);
    qint64 m_laststep = 0;
    qint64 m_nextdue = 0;
};
