// Which list a notification belongs to, and where it may be shown.
#include "context/global_context.h"
#include "context/notifications_filter.h"
#include "notifications/core/kinds.h"
#include "notifications/core/notification_base.h"
#include "notifications/core/notifications_util.h"

namespace RoriZazurOZ::NotificationsUtil {
namespace {

bool belongsTo(NotificationView list, const std::string& type, const std::string& subType) {
    const NotificationKind* kind = findKind(type, subType);
    return kind != nullptr && kind->list == list;
}

bool isAdmitted(Shown NotificationKind::*place, NotificationsFilter& switches, const std::string& type,
                const std::string& subType) {
    const NotificationKind* kind = findKind(type, subType);
    const Shown shown = kind != nullptr ? kind->*place : Shown::Never;
    return shown == Shown::Always || (shown == Shown::BySwitch && switches.canShowNotification(type));
}

}  // namespace

bool getIfTimelineNotification(const std::string& type, const std::string& subType) {
    return belongsTo(NotificationView::Timeline, type, subType);
}

bool getIfUpdatesAndRequestsNotification(const std::string& type, const std::string& subType) {
    return belongsTo(NotificationView::UpdatesAndRequests, type, subType);
}

bool getIfNotificationToBeShownOnUI(const std::string& type, const std::string& subType) {
    return isAdmitted(&NotificationKind::view, *GlobalContext::GetInstance()->m_timelineNotificationsFilter, type,
                      subType);
}

bool getIfNotificationToBeShownOnOSTray(const std::string& type, const std::string& subType) {
    return isAdmitted(&NotificationKind::tray, *GlobalContext::GetInstance()->m_trayNotificationsFilter, type, subType);
}

bool getIfNotificationToBeShownOnUI(const NotificationBase& notification) {
    return getIfNotificationToBeShownOnUI(notification.getType(), notification.getSubType()) &&
           notification.getIfNotificationToBeShownOnUI();
}

bool getIfNotificationToBeShownOnOSTray(const NotificationBase& notification) {
    return getIfNotificationToBeShownOnOSTray(notification.getType(), notification.getSubType()) &&
           notification.getIfNotificationToBeShownOnOSTray();
}

void refreshTimelineSwitches() {
    GlobalContext::GetInstance()->m_timelineNotificationsFilter->refreshAll();
}

void refreshSwitchesOf(const std::string& type) {
    const GlobalContext& context = *GlobalContext::GetInstance();
    context.m_timelineNotificationsFilter->refresh(type);
    context.m_trayNotificationsFilter->refresh(type);
}

}  // namespace RoriZazurOZ::NotificationsUtil
