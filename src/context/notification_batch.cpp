#include "context/notification_batch.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "applet/log.h"
#include "context/header_and_badge.h"
#include "context/toast_collector.h"
#include "context/view_message.h"
#include "notifications/core/kinds.h"
#include "notifications/core/notifications_manager.h"
#include "notifications/core/notifications_util.h"

namespace RoriZazurOZ {
namespace {

// How one filed notification is to be shown.
struct Presentation {
    NotificationView view = NotificationView::Timeline;
    std::optional<std::string> markup;
    std::optional<Toast> toast;
};

std::vector<NotificationDocument> readNotifications(const std::string& document) {
    std::vector<NotificationDocument> notifications;
    TavikUtils::XMLParser parser;
    if (parser.initWithXMLString(document)) {
        for (TavikUtils::XMLNode* node : parser.nodes("/notifications/notification")) {
            notifications.push_back(NotificationDocument::fromNode(parser, node));
        }
    }
    return notifications;
}

bool belongsInView(const NotificationBase& notification, NotificationView view) {
    if (view == NotificationView::Timeline) {
        return NotificationsUtil::getIfNotificationToBeShownOnUI(notification);
    }
    // The show-switches do not hide invitations, and app updates come as toasts only.
    const NotificationKind* kind = findKind(notification.getType(), notification.getSubType());
    return kind != nullptr && kind->isInvitation();
}

Presentation file(NotificationDocument& document, NotificationsManager& manager) {
    const auto lock = manager.lock();
    if (!manager.parseNotification(document)) {
        return {};
    }
    HOME_LOG(Debug, "GlobalContext::WorkerThreadProc. Notification parsed...%s", document.text.c_str());

    Presentation presentation;
    const std::string id = document.id.value_or("");
    const NotificationBase* notification = manager.getNotificationObject(id);
    std::string markup;
    if (notification == nullptr || !manager.getNotificationXML(id, markup, presentation.view)) {
        return {};
    }
    if (belongsInView(*notification, presentation.view)) {
        presentation.markup = std::move(markup);
    }
    if (NotificationsUtil::getIfNotificationToBeShownOnOSTray(*notification)) {
        presentation.toast = Toast::of(*notification, id, presentation.view);
    }
    return presentation;
}

void showInvitation(const std::string& markup) {
    ViewMessage message("UpdateNotification");
    message.data().child("Notifications").appendDocument(markup);
    message.render();
    refreshHeaderAndBadge({.shown = "Sending header text to vezivavovUI"});
}

}  // namespace

bool presentNotificationBatch(const std::string& document, NotificationsManager& manager, ToastCollector& toasts) {
    std::vector<NotificationDocument> notifications = readNotifications(document);
    if (notifications.empty()) {
        return false;
    }
    std::erase_if(notifications, [](const NotificationDocument& notification) { return !notification.timestamp; });
    // Compared as text, which is by time as long as the stamps are of one length.
    std::ranges::stable_sort(notifications, {}, &NotificationDocument::timestamp);

    ViewMessage timeline("FreshTimelineNotification");
    const auto entries = timeline.data().child("Notifications");
    bool hasEntries = false;
    for (NotificationDocument& notification : notifications) {
        const Presentation presentation = file(notification, manager);
        if (presentation.markup && presentation.view == NotificationView::Timeline) {
            hasEntries |= entries.appendDocument(*presentation.markup);
        } else if (presentation.markup) {
            showInvitation(*presentation.markup);
        }
        if (presentation.toast) {
            toasts.add(*presentation.toast);
        }
    }
    if (hasEntries) {
        timeline.render();
    }
    toasts.showGroups();
    return true;
}

}  // namespace RoriZazurOZ
