#include "DesktopNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <algorithm>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// The desktop entry and icon the program is installed with.
const QString kDesktopEntry = QStringLiteral("tolva");

// An answer slower than this is not waited for: the notification is taken as never shown.
constexpr int kAnswerTimeoutMs = 25 * 1000;

// The urgency hint's values are bytes: 0 low, 1 normal, 2 critical.
constexpr uchar kCritical = 2;

QDBusMessage Call(const QString& method) { return QDBusMessage::createMethodCall(kService, kPath, kInterface, method); }
} // namespace

cDesktopNotifications::cDesktopNotifications() : bus_(QDBusConnection::sessionBus())
{
    if (!bus_.isConnected())
        return;
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(ActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(NotificationClosed(uint, uint)));
}

NotificationId cDesktopNotifications::notify(const NotificationSpec& notification, std::function<void()> onAction)
{
    if (!bus_.isConnected())
        return 0;
    QDBusMessage call = Call(QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(kCritical)},
        {QStringLiteral("desktop-entry"), kDesktopEntry},
        // The program plays its own alarm sound, and ends it when the alarm is stopped.
        {QStringLiteral("suppress-sound"), true},
    };
    // The "default" action is the one a click on the notification itself picks.
    call << Platform::applicationTitle() << uint(0) << kDesktopEntry << notification.summary << notification.body
         << QStringList{QStringLiteral("default"), notification.actionLabel} << hints
         << qint32(0); // it stays until the user or the program takes it down
    const NotificationId id = next_++;
    raised_[id] = Raised{.onAction = std::move(onAction)};
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kAnswerTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id](QDBusPendingCallWatcher* answer) {
        Answered(id, answer);
        answer->deleteLater();
    });
    return id;
}

void cDesktopNotifications::Answered(NotificationId id, QDBusPendingCallWatcher* call)
{
    const auto it = raised_.find(id);
    if (it == raised_.end())
        return;
    const QDBusPendingReply<uint> reply = *call;
    if (reply.isError()) {
        raised_.erase(it); // no service, or one that would not show it
        return;
    }
    it->second.serverId = reply.value();
    if (it->second.closeWhenAnswered) {
        CloseOnService(it->second.serverId);
        raised_.erase(it);
    }
}

void cDesktopNotifications::close(NotificationId id)
{
    const auto it = raised_.find(id);
    if (it == raised_.end())
        return; // never shown, or already gone
    if (!it->second.serverId) {
        it->second.closeWhenAnswered = true;
        return;
    }
    CloseOnService(it->second.serverId);
    raised_.erase(it);
}

void cDesktopNotifications::CloseOnService(uint serverId)
{
    QDBusMessage call = Call(QStringLiteral("CloseNotification"));
    call << serverId;
    bus_.asyncCall(call, kAnswerTimeoutMs); // nothing to do with its answer
}

std::map<NotificationId, cDesktopNotifications::Raised>::iterator cDesktopNotifications::FindServerId(uint serverId)
{
    return std::find_if(raised_.begin(), raised_.end(),
                        [serverId](const auto& entry) { return serverId && entry.second.serverId == serverId; });
}

void cDesktopNotifications::ActionInvoked(uint serverId, const QString&)
{
    const auto it = FindServerId(serverId);
    if (it == raised_.end())
        return; // another program's notification
    // The action may well take the notification down, and with it this entry.
    const std::function<void()> onAction = it->second.onAction;
    if (onAction)
        onAction();
}

void cDesktopNotifications::NotificationClosed(uint serverId, uint)
{
    const auto it = FindServerId(serverId);
    if (it != raised_.end())
        raised_.erase(it);
}
