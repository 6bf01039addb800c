#include "notifications/core/history_fetcher.h"

#include "applet/log.h"
#include "context/global_context.h"
#include "context/view_message.h"
#include "notifications/core/engine_protocol.h"
#include "notifications/core/notifications_manager.h"
#include "notifications/core/notifications_util.h"

#define REPLY_LOG(...) HOME_LOG(Debug, "Inside processIncomingHistoricalTimelineNotificationsDataOnLoad. " __VA_ARGS__)

namespace RoriZazurOZ {
namespace {

constexpr std::chrono::seconds kTimeBudget{45};

}  // namespace

HistoricalNotificationsFetcher::HistoricalNotificationsFetcher(NotificationsManager& manager,
                                                               TimelinePager& cursorOwner)
    : TimelinePager(manager, kTimeBudget), m_cursorOwner(cursorOwner) {}

bool HistoricalNotificationsFetcher::beginHistoricalTimelineNotificationsFetching() {
    if (m_bFetchInProgress) {
        return false;
    }
    restart();
    setLastTimeStamp(m_cursorOwner.getLastTimeStamp());
    m_bFetchInProgress = true;
    sendHistoricalTimelineNotificationsDataRequest();
    return true;
}

void HistoricalNotificationsFetcher::resetHistoricalNotifications() {
    restart();
    m_bFetchInProgress = false;
}

void HistoricalNotificationsFetcher::processIncomingHistoricalTimelineNotificationsDataOnLoad(const std::string& text) {
    if (GlobalContext::GetInstance()->m_bSessionQuitting) {
        REPLY_LOG("Session quitting. So aborting fetching more notifications");
        return;
    }
    // The answer to a request from before a reset: it would move the cursor past entries that are no longer held.
    if (!m_bFetchInProgress) {
        return;
    }

    std::optional<engine::Reply> reply = engine::Reply::parse(text);
    if (!reply) {
        REPLY_LOG("Unable to parse xml : %s", text.c_str());
    } else if (!reply->notifications.empty()) {
        const Outcome outcome = readPage(reply->notifications);
        m_cursorOwner.setLastTimeStamp(getLastTimeStamp());
        if (outcome == Outcome::AskAgain) {
            sendHistoricalTimelineNotificationsDataRequest();
            return;
        }
    } else if (reply->hasList) {
        REPLY_LOG("No notifications exist : %s", text.c_str());
    }
    sendHistoricalNotificationsToUI();
}

void HistoricalNotificationsFetcher::sendHistoricalTimelineNotificationsDataRequest() const {
    const std::string request = pageRequest(channels::kLoadHistory);
    HOME_LOG(Debug, "Sending request for historical notifications : %s", request.c_str());
    m_manager.askEngine(channels::kLoadHistory, request);
}

void HistoricalNotificationsFetcher::sendHistoricalNotificationsToUI() {
    ViewMessage message("HistoricalTimelineNotification");
    const TavikUtils::XMLElement list = message.data().child("Notifications");
    for (const std::string& id : getVectorOfNotificationIds()) {
        NotificationBase* item = m_manager.getNotificationObject(id);
        if (item != nullptr && NotificationsUtil::getIfNotificationToBeShownOnUI(*item)) {
            item->appendMarkupTo(list);
        }
    }
    HOME_LOG(Debug, "Sending Historical notifications to UI : %s", message.envelope().c_str());
    // The view may ask for more as soon as it has the message.
    m_bFetchInProgress = false;
    message.send();
}

void HistoricalNotificationsFetcher::logSkipped(Skip reason, const char* id, std::size_t /*index*/) const {
    switch (reason) {
        case Skip::NoId:
            REPLY_LOG("No notification-id tag exist. Ignoring");
            break;
        case Skip::NoType:
            REPLY_LOG("No notification type tag exist. Ignoring");
            break;
        case Skip::NoSubType:
            REPLY_LOG("No notification-sub-type tag exist. Ignoring");
            break;
        case Skip::NoTimestamp:
            REPLY_LOG("No notification-timestamp tag exist. Ignoring");
            break;
        case Skip::OtherList:
            REPLY_LOG("Not a timeline notification. Ignoring");
            break;
        case Skip::AlreadyAdmitted:
        case Skip::AlreadyHeld:
            REPLY_LOG("Notification with same id (%s) exist. Ignoring", id);
            break;
        case Skip::NotShown:
            REPLY_LOG("Notification (%s) can not be shown. Ignoring", id);
            break;
    }
}

void HistoricalNotificationsFetcher::logBatchComplete() const {
    REPLY_LOG("Already got the required batch of notifications. Ignoring the others....");
}

}  // namespace RoriZazurOZ
