#include "context/notification_batch.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "applet/log.h"
#include "context/global_context.h"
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
    bool inTimeline = false;
    std::optional<std::string> invitationMarkup;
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

// A worker that a reset has asked to end may still be here; under the lock it finds out before it files anything.
bool mayGoOn() {
    return GlobalContext::GetInstance()->CanContinueThread();
}

Presentation file(NotificationDocument& document, NotificationsManager& manager) {
    NotificationsUtil::refreshSwitchesOf(document.type.value_or(""));
    const auto lock = manager.lock();
    if (!mayGoOn() || !manager.parseNotification(document)) {
        return {};
    }
    HOME_LOG(Debug, "GlobalContext::WorkerThreadProc. Notification parsed...%s", document.text.c_str());

    const std::string id = document.id.value_or("");
    NotificationBase* notification = manager.getNotificationObject(id);
    const NotificationKind* kind =
        notification != nullptr ? findKind(notification->getType(), notification->getSubType()) : nullptr;
    if (kind == nullptr) {
        return {};
    }

    // The show-switches do not hide invitations, and app updates come as toasts only.
    Presentation presentation;
    if (kind->list == NotificationView::Timeline) {
        presentation.inTimeline = NotificationsUtil::getIfNotificationToBeShownOnUI(*notification);
    } else if (kind->isInvitation() && !notification->getNotificationXML(presentation.invitationMarkup.emplace())) {
        return {};
    }
    if (mayGoOn() && NotificationsUtil::getIfNotificationToBeShownOnOSTray(*notification) && mayGoOn()) {
        presentation.toast = Toast::of(*notification, id, kind->list);
    }
    return presentation;
}

void showInvitation(const std::string& markup, NotificationsManager& manager) {
    ViewMessage message("UpdateNotification");
    message.data().child("Notifications").appendDocument(markup);
    const auto lock = manager.lock();
    if (mayGoOn()) {
        message.render();
        refreshHeaderAndBadge({.shown = "Sending header text to vezivavovUI"});
    }
}

// The markup is taken and sent under one hold of the lock, so a thumbnail is either in it or announced after it.
void showTimelineEntries(const std::vector<std::string>& ids, NotificationsManager& manager) {
    ViewMessage message("FreshTimelineNotification");
    const TavikUtils::XMLElement list = message.data().child("Notifications");
    const auto lock = manager.lock();
    if (!mayGoOn()) {
        return;
    }
    bool any = false;
    for (const std::string& id : ids) {
        NotificationBase* entry = manager.getNotificationObject(id);
        any |= entry != nullptr && entry->appendMarkupTo(list);
    }
    if (any) {
        message.render();
    }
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

    std::vector<std::string> timelineIds;
    for (NotificationDocument& notification : notifications) {
        const Presentation presentation = file(notification, manager);
        if (presentation.inTimeline) {
            timelineIds.push_back(notification.id.value_or(""));
        } else if (presentation.invitationMarkup) {
            showInvitation(*presentation.invitationMarkup, manager);
        }
        if (presentation.toast) {
            toasts.add(*presentation.toast);
        }
    }
    showTimelineEntries(timelineIds, manager);
    toasts.showGroups();
    return true;
}

}  // namespace RoriZazurOZ
