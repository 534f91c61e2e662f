#pragma once
// Notifications on the desktop through the freedesktop notification service on the session bus
// (org.freedesktop.Notifications), the service every desktop provides. Every call is sent without
// waiting for its answer: a slow or missing service never holds up the windows, and where there
// is none nothing is shown.

#include "Platform.h"

#include <QDBusConnection>
#include <QObject>
#include <functional>
#include <map>

class QDBusPendingCallWatcher;

class cDesktopNotifications final : public QObject {
    Q_OBJECT
public:
    cDesktopNotifications();

    // The id the caller closes it by; the service gives its own id later, when it answers.
    NotificationId notify(const NotificationSpec& notification, std::function<void()> onAction);
    void close(NotificationId id);

private slots:
    void ActionInvoked(uint serverId, const QString& actionKey);
    void NotificationClosed(uint serverId, uint reason);

private:
    struct Raised {
        uint serverId = 0; // 0 until the service has answered
        std::function<void()> onAction;
        bool closeWhenAnswered = false;
    };
    void Answered(NotificationId id, QDBusPendingCallWatcher* call);
    void CloseOnService(uint serverId);
    std::map<NotificationId, Raised>::iterator FindServerId(uint serverId);

    QDBusConnection bus_;
    std::map<NotificationId, Raised> raised_;
    NotificationId next_ = 1;
};
