// Decides when each toast is shown: alone and at once, merged with others of its kind at the end of a batch, or, for
// app updates and new apps, as one toast once all that the Apps panel announced have come.
//
// It has no lock: only the worker uses it, and a reset after the worker has been joined.
#pragma once

#include <map>
#include <string>

#include "clients/tray_notification_data.h"
#include "notifications/core/vocabulary.h"

namespace RoriZazurOZ {

class ExpectedAppCounts;
class NotificationBase;

// What a toast needs of a notification, copied so that it can be shown outside the notification manager's lock.
struct Toast {
    // Needs that lock.
    static Toast of(const NotificationBase& notification, const std::string& id, NotificationView view);

    std::string id;
    NotificationView view = NotificationView::Timeline;
    std::string message;
    std::string title;
    std::string context;

    std::string groupKey;
    bool grouped = false;
    std::string groupMessage;  // with "{0}" for the count
    std::string groupTitle;
};

// One toast that stands for `count` notifications.
struct GroupedTrayNotificationData {
    int count = 0;
    TrayNotificationData data;
};

class ToastCollector {
public:
    void add(const Toast& toast);

    // Shows one toast for each group of the batch. A click on it acts on the group's last notification.
    void showGroups();
    // Shows one toast for the collected app updates if they have reached the announced number.
    void showAppUpdatesIfComplete(ExpectedAppCounts& expected);
    void forgetAppUpdates() { m_pendingAppTrayNotifications.clear(); }

private:
    void addToGroup(const Toast& toast);
    void addAlone(const Toast& toast);

    std::map<std::string, GroupedTrayNotificationData> m_groups;                // by group key
    std::map<std::string, TrayNotificationData> m_pendingAppTrayNotifications;  // by context; outlasts the batch
};

}  // namespace RoriZazurOZ
