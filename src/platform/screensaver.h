#pragma once

#include <QObject>
#include <QString>

// Keeps the display awake while held, through the desktop's screen-saver
// inhibit service on the session bus (org.freedesktop.ScreenSaver). Asking
// never waits: the answer arrives on the event loop. Without a session bus or
// such a service the display is simply not held, and nothing is said. The
// desktop lets go by itself should the program end without releasing.
class ScreenSaverInhibitor : public QObject
{
    Q_OBJECT

public:
    explicit ScreenSaverInhibitor(QObject *parent = nullptr);
    ~ScreenSaverInhibitor() override;

    // Asks the desktop to keep the display awake, giving the reason.
    void hold(const QString &reason);
    // Lets the display blank again.
    void release();
    // Whether the display is meant to be held now.
    bool isHeld() const { return m_wanted; }

private:
    void inhibited(uint cookie);

    bool m_wanted = false;
    bool m_asking = false;
    uint m_cookie = 0;
    bool m_haveCookie = false;
};
