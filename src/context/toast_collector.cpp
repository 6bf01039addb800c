#include "context/toast_collector.h"

#include <optional>
#include <utility>

#include "applet/log.h"
#include "context/global_context.h"
#include "notifications/core/notification_base.h"
#include "notifications/core/notifications_util.h"
#include "utils/held_locks.h"
#include "utils/xml_builder.h"

namespace RoriZazurOZ {
namespace {

// What differs between the toasts of the two lists.
struct ListWords {
    const char* clickMessage;
    const char* countLog;
    const char* aloneLog;
};

constexpr ListWords kTimelineWords{"timelineViewOSTrayAction", "Container for timeline", "timeline"};
constexpr ListWords kUpdatesWords{"updateRequestViewOSTrayAction", "for updates and requests", "Update and requests"};

const ListWords& wordsFor(const Toast& toast) {
    return toast.view == NotificationView::Timeline ? kTimelineWords : kUpdatesWords;
}

// Makes a click on `data` act on the toast's notification.
void directClickAt(const Toast& toast, TrayNotificationData& data) {
    TavikUtils::XMLBuilder body("data");
    body.root().child("actionMessage").add("id", toast.id);
    if (!toast.grouped) {
        body.root().add("context", toast.context);
    }
    data.context = body.compactStr();
    data.onActionMessage = wordsFor(toast).clickMessage;
}

TrayNotificationData recordOf(const Toast& toast) {
    TrayNotificationData data;
    data.message = toast.message;
    data.title = toast.title;
    directClickAt(toast, data);
    return data;
}

}  // namespace

Toast Toast::of(const NotificationBase& notification, const std::string& id, NotificationView view) {
    Toast toast{.id = id,
                .view = view,
                .message = notification.osTrayMessage(),
                .title = notification.osTrayTitle(),
                .context = notification.getContext()};
    toast.grouped = NotificationsUtil::getGroupedOSTrayNotificationMessage(&notification, toast.groupMessage,
                                                                           toast.groupTitle, toast.groupKey);
    return toast;
}

void ToastCollector::add(const Toast& toast) {
    TavikUtils::Hold lock(m_lock);
    if (!GlobalContext::GetInstance()->CanContinueThread()) {
        return;
    }
    if (toast.grouped) {
        addToGroup(toast);
    } else if (std::optional<TrayNotificationData> now = addAlone(toast)) {
        lock.unlock();
        GlobalContext::showTrayNotification(*now);
    }
}

void ToastCollector::addToGroup(const Toast& toast) {
    auto& [count, data] = m_groups[toast.groupKey];
    if (++count == 1) {
        data = recordOf(toast);
        HOME_LOG(Debug, "Tray Notification count %s : 1....", wordsFor(toast).countLog);
        return;
    }
    data.message = toast.groupMessage;
    getModifiedLocString(data.message, "{0}", std::to_string(count));
    if (!toast.groupTitle.empty()) {
        data.title = toast.groupTitle;
    }
    directClickAt(toast, data);
    HOME_LOG(Debug, "Updating Tray Notification count %s : %d....", wordsFor(toast).countLog, count);
}

std::optional<TrayNotificationData> ToastCollector::addAlone(const Toast& toast) {
    TrayNotificationData data = recordOf(toast);
    HOME_LOG(Debug, "Sending Tray Notification to Container for %s....", wordsFor(toast).aloneLog);
    if (toast.groupKey == subtypes::kUpdateAvailable || toast.groupKey == subtypes::kNewAppAvailable) {
        m_pendingAppTrayNotifications.try_emplace(toast.context, std::move(data));
        return std::nullopt;
    }
    return data;
}

void ToastCollector::showGroups() {
    TavikUtils::Hold lock(m_lock);
    std::map<std::string, GroupedTrayNotificationData> groups = std::exchange(m_groups, {});
    lock.unlock();
    for (auto& [key, group] : groups) {
        if (!GlobalContext::GetInstance()->CanContinueThread()) {
            return;
        }
        if (group.count == 1) {
            HOME_LOG(Debug, "Sending Tray Notification to Container : %s....", group.data.message.c_str());
        } else {
            HOME_LOG(Debug, "Sending grouped Tray Notification to container : %s....", group.data.message.c_str());
        }
        GlobalContext::showTrayNotification(group.data);
    }
}

void ToastCollector::showAppUpdatesIfComplete(ExpectedAppCounts& expected) {
    TavikUtils::Hold lock(m_lock);
    const std::size_t count = m_pendingAppTrayNotifications.size();
    if (!GlobalContext::GetInstance()->CanContinueThread() || !expected.takeIfReached(count)) {
        return;
    }
    TrayNotificationData data = m_pendingAppTrayNotifications.begin()->second;
    if (count > 1) {
        data.message = localized(DisplayText::AppUpdatesAvailableMultiple, {std::to_string(count)});
        data.title = localized(DisplayText::ProductName);
    }
    m_pendingAppTrayNotifications.clear();
    lock.unlock();
    GlobalContext::showTrayNotification(data);
}

void ToastCollector::forget(bool appUpdates) {
    const TavikUtils::Hold lock(m_lock);
    m_groups.clear();
    if (appUpdates) {
        m_pendingAppTrayNotifications.clear();
    }
}

}  // namespace RoriZazurOZ
