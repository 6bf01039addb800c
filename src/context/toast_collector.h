// Decides when each toast is shown: alone and at once, merged with others of its kind at the end of a batch, or, for
// app updates and new apps, as one toast once all that the Apps panel announced have come.
//
// Thread-safe. A worker that a reset has asked to end may still be finishing its batch while the next one starts, so
// a thread that may not go on adds and shows nothing.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "clients/tray_notification_data.h"
#include "notifications/core/vocabulary.h"
#include "utils/held_locks.h"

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
    // Drops the batch's groups, and with `appUpdates` the collected app updates too.
    void forget(bool appUpdates);

private:
    // These need m_lock. The second returns a toast to show at once.
    void addToGroup(const Toast& toast);
    std::optional<TrayNotificationData> addAlone(const Toast& toast);

    // Never held while a toast is shown, since the host may answer with a reset.
    TavikUtils::Mutex m_lock;                                                   // a leaf
    std::map<std::string, GroupedTrayNotificationData> m_groups;                // guarded by m_lock; by group key
    std::map<std::string, TrayNotificationData> m_pendingAppTrayNotifications;  // guarded by m_lock; by context
};

}  // namespace RoriZazurOZ
