// The store and router of all live notifications.
//
// Its recursive lock guards the id map, both lists, every notification object and both timeline fetchers. Operations
// take it themselves unless they say otherwise; code outside it works on copies. Nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "notifications/core/notification_base.h"
#include "notifications/core/notification_document.h"
#include "notifications/core/vocabulary.h"
#include "utils/critical_section.h"

namespace RoriZazurOZ {

class ViewMessage;

// The invitations that wait for the user.
struct HeaderSummary {
    std::string text;  // empty when there is none
    int count = 0;
    bool allViewed = true;
};

class NotificationsManager {
public:
    NotificationsManager();
    ~NotificationsManager();

    [[nodiscard]] std::unique_lock<TavikUtils::NativeCriticalSection> lock() { return std::unique_lock(m_lock); }
    bool enterNativeCriticalSection();
    bool exitNativeCriticalSection();

    // --- Filing and look-up. An id may be given as the engine spells it or as the markup does.

    // Files the notification in its list. An app update's id is rewritten to its update context.
    bool parseNotification(NotificationDocument& document);
    bool getNotificationXML(const std::string& id, std::string& markup, NotificationView& view);
    // Null for an unknown id. The caller holds the lock for as long as it uses the object.
    NotificationBase* getNotificationObject(const std::string& id);
    // The object's own opinion; true when there is no object to ask.
    bool getIfNotificationToBeShownOnUI(const std::string& id);
    bool getIfNotificationToBeShownOnOSTray(const std::string& id);
    std::size_t getNotificationsCount();
    HeaderSummary getStringToDisplayOnHeader();

    // --- What the user does. Each takes the body of the view's or the tray's message.

    bool takeActionOnItem(const std::string& actionXml);
    bool takeActionOnOSTrayItem(const std::string& actionXml);
    bool takeActionOnHandleAcceptRejectViaHttp(const std::string& requestXml);
    bool changeNotificationState(const std::string& xml);
    bool handleProgressMessage(const std::string& progressXml);
    bool updateAllActionForAppUpdates();
    bool updateAllActionForNewAppUpdates();
    void MarkAllRequestsAsViewed();

    // --- To the view.

    bool sendCachedNotificationsToUI();
    // Fills an "UpdateTimestamp" message with the timeline entries whose time text has changed. False if none has.
    bool updateTimeStringOfAllNotifications(ViewMessage& message);
    bool getAllLoadTimeNotifications(std::string& markup);
    bool getAllLoadTimeUpdates(std::string& markup);

    // --- From and to the engine.

    void parseTimelineNotificationForSendingRequestForData(const std::string& signal);
    void parseURNotificationForSendingRequestForData(const std::string& signal);
    bool LoadNotificationsOnLoad();
    bool startFetchingHistoricalNotifications();
    // Each hands one reply of the engine to the fetcher that asked.
    bool processIncomingTimelineNotificationsDataOnLoad(const std::string& reply);
    bool processIncomingHistoricalTimelineNotificationsDataOnLoad(const std::string& reply);
    bool processIncomingHistoricalUpdateNotification(const std::string& reply);
    // Sets the time stamp from which the timeline is paged; 0 is no bound.
    void setTimelineCursor(std::uint64_t timestamp);

    // --- Life-cycle. Called under the processor's life-cycle mutex and no other lock.

    // Starts the thread that polls for invitations, unless it runs.
    bool startFetchingUpdatesAndRequestsNotifications();
    // Tells that thread to end, without waiting for it.
    void requestPollingStop();
    // Stops and joins it, resets the fetchers and deletes every notification. `clearViews` also empties the id map.
    bool resetNotifications(bool clearViews);

private:
    TavikUtils::NativeCriticalSection m_lock{"VOSK.HOME.PANEL.BL.NOTIFICATION.MANAGER.LOCK.ID"};
};

}  // namespace RoriZazurOZ
