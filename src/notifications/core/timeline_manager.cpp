#include "notifications/core/timeline_manager.h"

#include <algorithm>

#include "applet/log.h"
#include "context/view_message.h"
#include "notifications/core/notifications_util.h"
#include "utils/string_conversions.h"

namespace RoriZazurOZ {
namespace {

bool isWorthResending(const NotificationBase& item) {
    const NotificationKind* kind = findKind(item.getType(), item.getSubType());
    return kind != nullptr && kind->view != Shown::Never && !item.getNotificationId().empty() && !item.isSettled() &&
           item.getIfNotificationToBeShownOnUI();
}

}  // namespace

bool TimelineNotificationsManager::parseNotification(NotificationDocument& document, const NotificationKind& kind) {
    if (!document.timestamp) {
        HOME_LOG(Debug,
                 "Inside processIncomingHistoricalTimelineNotificationsDataOnLoad. No notification-timestamp tag "
                 "exist. Ignoring");
        return false;
    }
    const std::string id = document.id.value_or("");
    if (m_items.contains(id) || !addNew(document, kind)) {
        return false;
    }
    m_byTime.add(*document.timestamp, getNotificationObject(id));
    return true;
}

void TimelineNotificationsManager::sendCachedNotificationsToUI() {
    ViewMessage message("HistoricalTimelineNotification");
    const TavikUtils::XMLElement list = message.data().child("Notifications");
    bool any = false;
    for (const auto& [timestamp, item] : m_byTime) {
        any |= isWorthResending(*item) && item->appendMarkupTo(list);
    }
    if (any) {
        message.render();
    }
}

bool TimelineNotificationsManager::updateTimeStringOfAllTimelineNotifications(ViewMessage& message) {
    const TavikUtils::XMLElement list = message.data().child("Notifications");
    bool any = false;
    for (const auto& [id, item] : m_items) {
        const std::string before = item->timeString();
        if (item->generateNotificationTimeString() && item->timeString() != before) {
            list.child("Notification").add("id", item->getNotificationId()).add("timeString", item->timeString());
            any = true;
        }
    }
    return any;
}

std::vector<std::unique_ptr<NotificationBase>> TimelineNotificationsManager::resetNotificationsTimeline() {
    m_byTime.clear();
    return doFinalize();
}

void TimelineNotificationsManager::afterTrayClick(const NotificationBase& item) {
    reportTrayClick(item, "Home", "TimeLineEntry");
    if (NotificationsUtil::getIfNotificationToBeShownOnUI(item)) {
        ViewMessage message("ShowNewActivity");
        message.data().add("noxml");
        message.send();
    }
}

}  // namespace RoriZazurOZ
