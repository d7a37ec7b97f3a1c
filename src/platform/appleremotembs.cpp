#include "platform/appleremotembs.h"

#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <lirc_client.h>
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

// Lines longer than this are no button lines; the rest of one is dropped.
constexpr qsizetype longestline = 1024;

} // namespace

AppleRemoteMBS::AppleRemoteMBS(QObject *parent) : QObject(parent) {}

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
            return repeat == 0 ? button.press : button.held;
    }
    return 0;
}

void AppleRemoteMBS::startListening()
{
    if (m_socket >= 0)
        return;
    // quiet: a machine without a daemon is the usual case.
    const int fd = lirc_get_local_socket(nullptr, 1);
    if (fd < 0)
        return;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    m_socket = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &AppleRemoteMBS::readlines);
}

void AppleRemoteMBS::stopListening()
{
    if (m_socket < 0)
        return;
    // Stopping may come from a button's own handler, inside the notifier's signal.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
    ::close(m_socket);
    m_socket = -1;
    m_pending.clear();
}

void AppleRemoteMBS::readlines()
{
    bool gone = false;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(m_socket, buffer, sizeof buffer);
        if (got > 0) {
            m_pending.append(buffer, got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        gone = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    const QByteArray text = std::exchange(m_pending, {});
    qsizetype start = 0;
    for (qsizetype end; (end = text.indexOf('\n', start)) >= 0; start = end + 1) {
        if (const int code = buttoncode(text.mid(start, end - start)))
            ButtonPressed(code, true);
        // The handler may have stopped listening (the prompter closed).
        if (m_socket < 0)
            return;
    }
    if (gone) {
        // The daemon went away: no remote from now on.
        stopListening();
        return;
    }
    if (text.size() - start <= longestline)
        m_pending = text.mid(start);
}
