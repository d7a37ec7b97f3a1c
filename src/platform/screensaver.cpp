/*
 * Holds the display awake through the session bus screen-saver service: hold sends Inhibit without
 * waiting, the reply's cookie reaches inhibited, and release sends UnInhibit with it. m_wanted
 * records the latest request, so a release made while the answer is pending takes effect when the
 * cookie arrives.
 */
#include "platform/screensaver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace {

const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage callof(const QString &method)
{
    return QDBusMessage::createMethodCall(service, path, service, method);
}

void uninhibit(uint cookie)
{
    QDBusMessage call = callof(QStringLiteral("UnInhibit"));
    call << cookie;
    QDBusConnection::sessionBus().send(call);
}

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject *parent) : QObject(parent) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    release();
}

void ScreenSaverInhibitor::hold(const QString &reason)
{
    m_wanted = true;
    // At most one Inhibit is outstanding or held at a time, so a repeated hold only marks the
    // display wanted again.
    if (m_asking || m_haveCookie)
        return;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = callof(QStringLiteral("Inhibit"));
    call << QStringLiteral("Tarvo Script") << reason;
    m_asking = true;
    // The answer is looked after even when this is gone by then, so no hold
    // outlives the one who asked for it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
            [self = QPointer<ScreenSaverInhibitor>(this)](QDBusPendingCallWatcher *answer) {
                answer->deleteLater();
                const QDBusPendingReply<uint> reply = *answer;
                // The flag is cleared before the error check so that a failed request lets a later
                // hold ask again.
                if (self)
                    self->m_asking = false;
                if (reply.isError())
                    return;
                if (self)
                    self->inhibited(reply.value());
                else
                    uninhibit(reply.value());
            });
}

void ScreenSaverInhibitor::release()
{
    m_wanted = false;
    // An answer still to come is let go of when it arrives.
    if (m_haveCookie) {
        m_haveCookie = false;
        uninhibit(m_cookie);
    }
}

void ScreenSaverInhibitor::inhibited(uint cookie)
{
    m_cookie = cookie;
    m_haveCookie = true;
    // A release made while the request was pending left m_wanted false, so the cookie is given
    // back at once.
    if (!m_wanted)
        release();
}
