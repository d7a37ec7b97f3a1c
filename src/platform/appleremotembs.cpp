#include "platform/appleremotembs.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

// The button codes of the remote, by the standard names of the Linux input
// layer that LIRC configurations use: the press, then the held repeat.
struct Button {
    const char *name;
    int press;
    int held;
};
constexpr Button buttons[] = {
    {"KEY_VOLUMEUP", 2, 4096}, {"KEY_VOLUMEDOWN", 4, 8192}, {"KEY_MENU", 8, 512},
    {"KEY_PLAY", 16, 1024},    {"KEY_PLAYPAUSE", 16, 1024}, {"KEY_NEXT", 32, 128},
    {"KEY_RIGHT", 32, 128},    {"KEY_PREVIOUS", 64, 256},   {"KEY_LEFT", 64, 256},
};

// Whether a code is that of a held button's repeat.
bool isheld(int code)
{
    return std::any_of(std::begin(buttons), std::end(buttons),
                       [code](const Button &button) { return button.held == code; });
}

// Lines longer than this are no button lines; the rest of one is dropped.
constexpr qsizetype longestline = 1024;

QByteArray daemonpath()
{
    const QByteArray path = qgetenv("LIRC_SOCKET_PATH");
    return path.isEmpty() ? QByteArrayLiteral("/var/run/lirc/lircd") : path;
}

// A connected client socket, or -1. It never blocks: a daemon whose queue is
// full, or that is not there, is simply not reached this time.
int connectnow(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return -1;
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

AppleRemoteMBS::AppleRemoteMBS(QObject *parent) : QObject(parent)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryMs);
    connect(&m_retry, &QTimer::timeout, this, &AppleRemoteMBS::connecttodaemon);
}

AppleRemoteMBS::~AppleRemoteMBS()
{
    stopListening();
}

int AppleRemoteMBS::buttoncode(const QByteArray &line)
{
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() != 4)
        return 0;
    bool ok = false;
    fields.at(0).toULongLong(&ok, 16);
    if (!ok)
        return 0;
    const int repeat = fields.at(1).toInt(&ok, 16);
    if (!ok || repeat < 0)
        return 0;
    for (const Button &button : buttons) {
        if (fields.at(2) == button.name)
            return repeat == 0 ? button.press : repeat >= heldRepeats ? button.held : 0;
    }
    return 0;
}

void AppleRemoteMBS::startListening()
{
    if (m_listening)
        return;
    m_listening = true;
    // The place is fixed for this listening, restarts of the daemon included.
    m_path = daemonpath();
    connecttodaemon();
}

void AppleRemoteMBS::stopListening()
{
    m_listening = false;
    m_retry.stop();
    disconnectfromdaemon();
}

void AppleRemoteMBS::connecttodaemon()
{
    if (!m_listening || m_socket >= 0)
        return;
    // quiet: a machine without a daemon is the usual case.
    const int fd = connectnow(m_path);
    if (fd < 0) {
        m_retry.start();
        return;
    }
    m_socket = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &AppleRemoteMBS::readlines);
}

void AppleRemoteMBS::disconnectfromdaemon()
{
    if (m_socket < 0)
        return;
    // This may come from a button's own handler, inside the notifier's signal.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
    ::close(m_socket);
    m_socket = -1;
    m_pending.clear();
}

void AppleRemoteMBS::readlines()
{
    // A bounded amount per turn of the event loop: a daemon that sends
    // faster than this is read never keeps the loop here. The notifier
    // comes back on the next turn for what is left.
    bool gone = false;
    char buffer[4096];
    for (qsizetype taken = 0; taken < readPerTurn;) {
        const ssize_t got = ::read(m_socket, buffer, sizeof buffer);
        if (got > 0) {
            m_pending.append(buffer, got);
            taken += got;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        gone = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    const QByteArray text = std::exchange(m_pending, {});
    int lastcode = 0;
    int repeats = 0;
    qsizetype start = 0;
    for (qsizetype end; (end = text.indexOf('\n', start)) >= 0; start = end + 1) {
        const int code = buttoncode(text.mid(start, end - start));
        if (!code)
            continue;
        repeats = code == lastcode ? repeats + 1 : 1;
        lastcode = code;
        if (repeats > usefulRepeats && isheld(code))
            continue;
        ButtonPressed(code, true);
        // The handler may have stopped listening (the prompter closed).
        if (m_socket < 0)
            return;
    }
    if (gone) {
        // The daemon went away: reach it again once it is back.
        disconnectfromdaemon();
        m_retry.start();
        return;
    }
    if (text.size() - start <= longestline)
        m_pending = text.mid(start);
}
