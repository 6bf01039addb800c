#include "notifications/core/on_load_fetcher.h"

#include "applet/log.h"
#include "context/global_context.h"
#include "context/view_message.h"
#include "notifications/core/engine_protocol.h"
#include "notifications/core/notifications_manager.h"

#define REPLY_LOG(level, ...) \
    HOME_LOG(level, "OnLoadTimelineNotificationsFetcher::processIncomingTimelineNotificationsDataOnLoad" __VA_ARGS__)

namespace RoriZazurOZ {
namespace {

constexpr std::chrono::hours kTimeBudget{1};

void tellViewThereIsNoMore() {
    ViewMessage("NoMoreTimelineNotification").send();
}

}  // namespace

OnLoadTimelineNotificationsFetcher::OnLoadTimelineNotificationsFetcher(NotificationsManager& manager)
    : TimelinePager(manager, kTimeBudget) {}

void OnLoadTimelineNotificationsFetcher::beginTimelineNotificationsFetching() {
    restart();
    sendOnLoadTimelineNotificationsDataRequest();
}

void OnLoadTimelineNotificationsFetcher::resetOnLoadTimelineNotifications() {
    restart();
    setLastTimeStamp(0);
}

bool OnLoadTimelineNotificationsFetcher::processIncomingTimelineNotificationsDataOnLoad(const std::string& text) {
    const GlobalContext& context = *GlobalContext::GetInstance();
    if (context.m_bSessionQuitting) {
        REPLY_LOG(Debug, " : Session quitting...");
        return true;
    }
    if (context.m_bStopLoadingInitialNotifications) {
        REPLY_LOG(Debug, " : m_bStopLoadingInitialNotifications...");
        return true;
    }

    std::optional<engine::Reply> reply = engine::Reply::parse(text);
    if (reply && reply->isError) {
        if (reply->saysNoMore()) {
            tellViewThereIsNoMore();
        }
        return reply->saysNoMore();
    }
    if (reply && !reply->notifications.empty()) {
        processPage(reply->notifications);
        return true;
    }

    if (!reply) {
        REPLY_LOG(Error, " : Error parsing xml : %s", text.c_str());
    } else if (reply->hasList) {
        REPLY_LOG(Debug, " : No notifications exist : %s", text.c_str());
    }
    sendNotificationsToUI();
    return true;
}

void OnLoadTimelineNotificationsFetcher::processPage(std::vector<NotificationDocument>& page) {
    const Outcome outcome = readPage(page);
    if (outcome == Outcome::Done) {
        GlobalContext::GetInstance()->m_bStopLoadingInitialNotifications = true;
        sendNotificationsToUI();
        return;
    }

    HOME_LOG(Debug, "OnLoadTimelineNotificationsFetcher::sendOnLoadTimelineNotificationsDataRequest : sizeLoaded : %d",
             static_cast<int>(m_loadedIds.size()));
    sendNotificationsToUI();
    m_loadedNotifications.clear();
    if (outcome == Outcome::AskAgain) {
        sendOnLoadTimelineNotificationsDataRequest();
    } else {
        tellViewThereIsNoMore();
    }
}

void OnLoadTimelineNotificationsFetcher::sendOnLoadTimelineNotificationsDataRequest() const {
    const std::string request = pageRequest(channels::kLoadTimeline);
    HOME_LOG(Debug,
             "OnLoadTimelineNotificationsFetcher::sendOnLoadTimelineNotificationsDataRequest : Sending request for on "
             "load timeline notifications data : %s",
             request.c_str());
    m_manager.askEngine(channels::kLoadTimeline, request);
}

void OnLoadTimelineNotificationsFetcher::sendNotificationsToUI() {
    ViewMessage message("HistoricalTimelineNotification");
    std::string markup;
    if (m_manager.getAllLoadTimeNotifications(markup) && message.data().appendDocument(markup)) {
        HOME_LOG(Debug, "Sending On Load group of notifications to UI : %s", message.envelope().c_str());
        message.send();
    } else {
        HOME_LOG(Warn, "Failed to load initial set of notifications. No notification available...");
    }
    GlobalContext::GetInstance()->triggerWorkerThread();
}

void OnLoadTimelineNotificationsFetcher::beforeAdmitting() {
    if (m_loadedIds.empty()) {
        GlobalContext::GetInstance()->updateStartGuideContentStatus("NotificationsExist", "1");
    }
}

void OnLoadTimelineNotificationsFetcher::logSkipped(Skip reason, const char* id, std::size_t index) const {
    switch (reason) {
        case Skip::NoId:
            REPLY_LOG(Error, " : No notification-id exist for base query : %s",
                      engine::pathOfNotification(index).c_str());
            break;
        case Skip::NoType:
            REPLY_LOG(Error, " : No notification type exist for ID : %s", id);
            break;
        case Skip::NoSubType:
            REPLY_LOG(Error, " : No notification sub-type exist for Id : %s", id);
            break;
        case Skip::NoTimestamp:
            REPLY_LOG(Error, " : No notification timestamp exist for Id : %s", id);
            break;
        case Skip::OtherList:
            REPLY_LOG(Debug, " : Not a timeline notification. Ignoring : Id : %s", id);
            break;
        case Skip::AlreadyAdmitted:
            REPLY_LOG(Debug, " : Notification id already exist. Ignoring : Id : %s", id);
            break;
        case Skip::AlreadyHeld:
            REPLY_LOG(Debug, " : Second level check... Notification id already exist. Ignoring : Id : %s", id);
            break;
        case Skip::NotShown:
            REPLY_LOG(Debug, " notification can not be shown on UI Ignoring : Id : %s", id);
            break;
    }
}

void OnLoadTimelineNotificationsFetcher::logBatchComplete() const {
    REPLY_LOG(Debug, " : Required number of notifications found. Ignoring the rest if any");
}

}  // namespace RoriZazurOZ
