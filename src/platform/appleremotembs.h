#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

// An infrared remote control, read from the LIRC daemon's client socket
// (LIRC_SOCKET_PATH, or the daemon's standard place). Each press of a known
// button, and each repeat once it is really held, raises ButtonPressed on the
// event loop with the button's code. Without a daemon there is no remote, and
// nothing is said; while listening, a daemon that starts, restarts or was too
// busy to take the connection is reached again in the background, and the
// event loop never waits on it, nor stays with a daemon that sends without
// end: each turn of the loop reads a bounded amount.
class AppleRemoteMBS : public QObject
{
    Q_OBJECT

public:
    explicit AppleRemoteMBS(QObject *parent = nullptr);
    ~AppleRemoteMBS() override;

    void startListening();
    void stopListening();
    // Whether a daemon is connected now, so that presses can arrive.
    bool isRemoteAvailable() const { return m_socket >= 0; }

    // How long to wait before trying to reach the daemon again.
    static constexpr int retryMs = 1000;
    // The repeat count from which a button counts as held: about half a
    // second of the usual infrared repeat, so a slightly long tap is a tap.
    static constexpr int heldRepeats = 5;
    // The most times one held button is raised from one read: enough to
    // cross every speed step, from -10 to 10.
    static constexpr int usefulRepeats = 20;
    // The most bytes read from the daemon in one turn of the event loop:
    // a few hundred lines.
    static constexpr qsizetype readPerTurn = 16 * 1024;

    // The code of one line the daemon sends ("<code> <repeat> <button>
    // <remote>"), or 0 for a line that is no known press or hold.
    static int buttoncode(const QByteArray &line);

protected:
    // Raised once per press or held repeat; pressed is always true.
    virtual void ButtonPressed(int button, bool pressed) = 0;

private:
    void connecttodaemon();
    void disconnectfromdaemon();
    void readlines();

    bool m_listening = false;
    QByteArray m_path;
    int m_socket = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_retry;
    QByteArray m_pending;
};
