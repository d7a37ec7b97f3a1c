#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

// An infrared remote control, read from the LIRC daemon's client socket
// (LIRC_SOCKET_PATH, or the daemon's standard place). Each press of a known
// button, and each repeat while it is held, raises ButtonPressed on the event
// loop with the button's code. Without a daemon there is no remote, and
// nothing is said.
class AppleRemoteMBS : public QObject
{
    Q_OBJECT

public:
    explicit AppleRemoteMBS(QObject *parent = nullptr);
    ~AppleRemoteMBS() override;

    void startListening();
    void stopListening();
    // Whether a daemon answered, so that presses can arrive.
    bool isRemoteAvailable() const { return m_socket >= 0; }

    // The code of one line the daemon sends ("<code> <repeat> <button>
    // <remote>"), or 0 for a line that is no known press.
    static int buttoncode(const QByteArray &line);

protected:
    // Raised once per press or held repeat; pressed is always true.
    virtual void ButtonPressed(int button, bool pressed) = 0;

private:
    void readlines();

    int m_socket = -1;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_pending;
};
