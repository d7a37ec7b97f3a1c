#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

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

    // Sends the paths (absolute) to a running program; true once it has
    // taken them, so this launch can end.
    bool handoff(const QStringList &paths) const;
    // Starts serving later launches; a socket left by a run that crashed is
    // replaced. False when this launch runs alone.
    bool listen();

    // The longest message taken, and the most paths in one.
    static constexpr int maxMessageBytes = 256 * 1024;
    static constexpr int maxPaths = 256;
    // The most later launches served at once.
    static constexpr int maxPeers = 8;

    // The message that carries the paths, and its reading: empty (with ok
    // false) for anything that is not a bounded list of absolute paths.
    static QByteArray encode(const QStringList &paths);
    static QStringList decode(const QByteArray &message, bool *ok);

signals:
    // A later launch asked to open these paths (possibly none).
    void activated(const QStringList &paths);

private:
    void accept();

    QString m_path;
    int m_listener = -1;
    QSocketNotifier *m_notifier = nullptr;
    // Oldest first.
    QList<QPointer<QObject>> m_peers;
};
