#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QSocketNotifier;

// One running program per user. The first launch listens on a local socket
// in the user's runtime folder; a later launch hands the paths it was given
// to it and ends. Without a usable runtime folder every launch runs alone.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The socket lives in runtimeFolder; empty means $XDG_RUNTIME_DIR.
    explicit SingleInstance(const QString &runtimeFolder = QString(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket's path, or empty when there is no runtime folder that only
    // this user can reach.
    QString socketPath() const { return m_path; }

    // What a launch comes to.
    enum class Start {
        HandedOver, // the running program took the paths: this launch ends
        Serving,    // none was running: this launch serves later ones
        Alone,      // the socket cannot be used: this launch runs on its own
        Busy,       // the running program did not answer in time: this launch ends
    };
    // Hands the paths (absolute) to the running program, or, when none runs,
    // starts serving later launches; a socket left by a run that crashed is
    // replaced. A program that took the connection is alive: it is waited
    // for while it is busy, up to patienceMs, and one that ends meanwhile is
    // taken over.
    Start start(const QStringList &paths, int patienceMs = patience);

    // How long a launch waits for a busy program.
    static constexpr int patience = 30000;
    // The longest message taken and the most paths in one; and the most
    // bytes of messages one launch sends, many times what a command line
    // holds (a few MiB on Linux).
    static constexpr int maxMessageBytes = 256 * 1024;
    static constexpr int maxPaths = 256;
    static constexpr qint64 maxLaunchBytes = 64 * maxMessageBytes;
    // The most later launches served at once.
    static constexpr int maxPeers = 8;

    // The messages that carry the paths, as many as keep each within the
    // limits: every one but the last says that more follow.
    static QList<QByteArray> encode(const QStringList &paths);
    struct Message {
        QStringList paths;
        bool more = false;
    };
    // A message's reading: nothing for anything that is not a bounded list
    // of absolute paths.
    static std::optional<Message> decode(const QByteArray &message);

signals:
    // A later launch asked to open these paths (possibly none).
    void activated(const QStringList &paths);

private:
    // The program took the paths; none listens; the connection closed
    // unanswered; no answer came before the deadline.
    enum class Handoff { Taken, Absent, Dropped, Late };
    // This launch serves now; another one does; the socket cannot be used.
    enum class Listen { Serving, Taken, Failed };
    Handoff handoff(const QList<QByteArray> &messages, QDeadlineTimer deadline) const;
    Listen listen();
    void accept();

    QString m_path;
    int m_listener = -1;
    QSocketNotifier *m_notifier = nullptr;
    // Oldest first.
    QList<QPointer<QObject>> m_peers;
};
