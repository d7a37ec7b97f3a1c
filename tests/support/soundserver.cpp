/*
 * Runs a PulseAudio server of the test's own and points the process at it. serverenvironment puts
 * the server's runtime folder, home and socket address in one temporary folder. streams gives the
 * same environment to pactl, so pactl lists only this server's streams. The constructor waits for
 * the socket before it sets PULSE_SERVER; on trouble it stores a reason in m_failure and returns.
 */
#include "support/soundserver.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace {

QProcessEnvironment serverenvironment(const QString &folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The server keeps its socket, cookie and state here, away from the
    // user's own sound server.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("PULSE_SERVER"),
                       QStringLiteral("unix:") + folder + QStringLiteral("/pulse/native"));
    return environment;
}

} // namespace

SoundServer::SoundServer()
{
    const QString folder = m_folder.path();
    m_server.setProcessEnvironment(serverenvironment(folder));
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    // -n loads no default script, so only the two modules named load: a null sink called silent
    // and the local socket protocol. An idle time of -1 keeps the server up while nothing plays.
    m_server.start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disable-shm=yes"),
                    QStringLiteral("--load=module-null-sink sink_name=silent"),
                    QStringLiteral("--load=module-native-protocol-unix")});
    if (!m_server.waitForStarted()) {
        m_failure = QStringLiteral("pulseaudio does not start: ") + m_server.errorString();
        return;
    }
    const QString socket = folder + QStringLiteral("/pulse/native");
    // Polls every 20 ms for up to 10 s. A server that exits before its socket appears ends the
    // wait early, with its merged output as the reason.
    for (QDeadlineTimer deadline(10000); !QFileInfo::exists(socket);) {
        if (deadline.hasExpired() || m_server.state() != QProcess::Running) {
            m_failure = QStringLiteral("pulseaudio makes no socket: ") +
                        QString::fromLocal8Bit(m_server.readAll());
            return;
        }
        QThread::msleep(20);
    }
    qputenv("PULSE_SERVER",
            serverenvironment(folder).value(QStringLiteral("PULSE_SERVER")).toLocal8Bit());
}

SoundServer::~SoundServer()
{
    qunsetenv("PULSE_SERVER");
    m_server.terminate();
    if (!m_server.waitForFinished(5000))
        m_server.kill();
    m_server.waitForFinished();
}

int SoundServer::streams() const
{
    QProcess client;
    client.setProcessEnvironment(serverenvironment(m_folder.path()));
    client.start(QStringLiteral("pactl"),
                 {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    // Returns -1 when pactl fails or does not finish; otherwise each non-empty output line counts
    // as one stream.
    if (!client.waitForFinished() || client.exitCode() != 0)
        return -1;
    return QString::fromLocal8Bit(client.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
        .size();
}
