#include "platform/singleinstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray magic = QByteArrayLiteral("tarvoscript-open");
const char ack = 'k';
constexpr int connectMs = 1000;
constexpr int answerMs = 5000;
// A peer that connects and says nothing is dropped after this long.
constexpr int idleMs = 5000;

// A folder that exists, belongs to this user and no one else may enter.
bool privatefolder(const QString &folder)
{
    struct stat info {
    };
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

bool samepeer(const QLocalSocket *socket)
{
    struct ucred peer {
    };
    socklen_t size = sizeof peer;
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == ::getuid();
}

} // namespace

SingleInstance::SingleInstance(const QString &runtimeFolder, QObject *parent) : QObject(parent)
{
    const QString folder =
        runtimeFolder.isEmpty() ? qEnvironmentVariable("XDG_RUNTIME_DIR") : runtimeFolder;
    if (!privatefolder(folder))
        return;
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("tarvoscript.socket"));
    // A path longer than a socket address holds cannot be bound.
    if (QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path)))
        m_path = path;
}

SingleInstance::~SingleInstance() = default;

QByteArray SingleInstance::encode(const QStringList &paths)
{
    QByteArray message = magic + '\0';
    for (const QString &path : paths)
        message += path.toUtf8() + '\0';
    return message;
}

QStringList SingleInstance::decode(const QByteArray &message, bool *ok)
{
    *ok = false;
    if (message.size() > maxMessageBytes || !message.startsWith(magic + '\0') ||
        !message.endsWith('\0'))
        return {};
    QStringList paths;
    const QByteArray body = message.mid(magic.size() + 1);
    if (body.isEmpty()) {
        *ok = true;
        return paths;
    }
    const QList<QByteArray> parts = body.chopped(1).split('\0');
    if (parts.size() > maxPaths)
        return {};
    for (const QByteArray &part : parts) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString path = utf8(part);
        if (utf8.hasError() || !QDir::isAbsolutePath(path) || !path.startsWith(QLatin1Char('/')))
            return {};
        paths.append(path);
    }
    *ok = true;
    return paths;
}

bool SingleInstance::handoff(const QStringList &paths) const
{
    if (m_path.isEmpty())
        return false;
    const QByteArray message = encode(paths);
    if (message.size() > maxMessageBytes)
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(connectMs))
        return false;
    QByteArray frame(4, '\0');
    qToBigEndian(quint32(message.size()), frame.data());
    socket.write(frame + message);
    if (!socket.waitForBytesWritten(answerMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(answerMs))
            return false;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == ack;
}

bool SingleInstance::listen()
{
    if (m_path.isEmpty())
        return false;
    // No socket options: Qt would then bind elsewhere and rename over the
    // path, taking it from a program that is running. The folder is this
    // user's only, and the socket is made so as well.
    m_server = new QLocalServer(this);
    if (!m_server->listen(m_path)) {
        if (m_server->serverError() != QAbstractSocket::AddressInUseError)
            return false;
        QLocalSocket probe;
        probe.connectToServer(m_path);
        if (probe.waitForConnected(connectMs))
            return false; // another launch is serving already
        // Nobody answers: the socket of a run that ended without cleaning up.
        QLocalServer::removeServer(m_path);
        if (!m_server->listen(m_path))
            return false;
    }
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!samepeer(socket)) {
            socket->abort();
            continue;
        }
        QTimer::singleShot(idleMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readfrom(socket); });
        readfrom(socket);
    }
}

void SingleInstance::readfrom(QLocalSocket *socket)
{
    if (socket->bytesAvailable() < 4)
        return;
    char header[4];
    socket->peek(header, 4);
    const quint32 size = qFromBigEndian<quint32>(header);
    if (size > quint32(maxMessageBytes)) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < qint64(4 + size))
        return;
    socket->skip(4);
    bool ok = false;
    const QStringList paths = decode(socket->read(size), &ok);
    if (!ok) {
        socket->abort();
        return;
    }
    socket->write(&ack, 1);
    socket->flush();
    socket->disconnectFromServer();
    emit activated(paths);
}
