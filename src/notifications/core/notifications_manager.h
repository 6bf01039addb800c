// The store and router of all live notifications.
//
// Its recursive lock guards the id map, both lists, every notification object and both timeline fetchers. Operations
// take it themselves unless they say otherwise; code outside it works on copies. Nothing throws.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "notifications/core/header_summary.h"
#include "notifications/core/history_fetcher.h"
#include "notifications/core/invitations_fetcher.h"
#include "notifications/core/notification_base.h"
#include "notifications/core/notification_document.h"
#include "notifications/core/on_load_fetcher.h"
#include "notifications/core/reply_ledger.h"
#include "notifications/core/timeline_manager.h"
#include "notifications/core/updates_requests_manager.h"
#include "notifications/core/vocabulary.h"
#include "utils/critical_section.h"
#include "utils/event.h"
#include "utils/held_locks.h"

namespace RoriZazurOZ {

class ViewMessage;

class NotificationsManager {
public:
    NotificationsManager();
    ~NotificationsManager();

    [[nodiscard]] TavikUtils::Hold<TavikUtils::NativeCriticalSection> lock() { return TavikUtils::Hold(m_lock); }
    bool enterNativeCriticalSection();
    bool exitNativeCriticalSection();

    // --- Filing and look-up. An id is taken as the engine spells it or, failing that, as the markup does.

    // Files the notification in its list. An app update's id is rewritten to its update context.
    bool parseNotification(NotificationDocument& document);
    bool getNotificationXML(const std::string& id, std::string& markup, NotificationView& view);
    // Whether there is a notification that the engine spells exactly so.
    bool holds(const std::string& engineId);
    // Null for an unknown id. The caller holds the lock for as long as it uses the object, and leaves changes of
    // state to the operations below, which keep the header's count right.
    NotificationBase* getNotificationObject(const std::string& id);
    // The object's own opinion; true when there is no object to ask.
    bool getIfNotificationToBeShownOnUI(const std::string& id);
    bool getIfNotificationToBeShownOnOSTray(const std::string& id);
    std::size_t getNotificationsCount();
    HeaderSummary getStringToDisplayOnHeader();

    // --- What the user does. Each takes the body of the view's or the tray's message.
    //
    // An action never waits on the network under the lock. It takes what it needs, leaves the wait to a step that
    // runs once the lock is released (runOutsideLock), and that step records its result under the lock again, if
    // the notification is still the one that the action saw (getNotificationToChange).

    // Needs the lock. Runs `step` on this thread once the action that holds the lock has released it. A step that
    // returns false fails the action.
    void runOutsideLock(std::function<bool()> step);
    // Needs the lock. `id` as the markup spells it, which is how the object gives it. Null for an unknown id; for an
    // object whose state is to change.
    NotificationBase* getNotificationToChange(const std::string& id);

    bool takeActionOnItem(const std::string& actionXml);
    // `thenUnderLock`, if given, runs in the same hold of the lock once the item has taken the click.
    bool takeActionOnOSTrayItem(const std::string& actionXml, const std::function<void()>& thenUnderLock = {});
    bool takeActionOnHandleAcceptRejectViaHttp(const std::string& requestXml);
    bool changeNotificationState(const std::string& xml);
    bool handleProgressMessage(const std::string& progressXml);
    bool updateAllActionForAppUpdates();
    bool updateAllActionForNewAppUpdates();
    void MarkAllRequestsAsViewed();

    // --- To the view.

    // Sends both lists to a view that has just loaded, and drops a scroll that the earlier view left unfinished.
    bool sendCachedNotificationsToUI();
    // Fills an "UpdateTimestamp" message with the timeline entries whose time text has changed. False if none has.
    bool updateTimeStringOfAllNotifications(ViewMessage& message);
    bool getAllLoadTimeNotifications(std::string& markup);
    bool getAllLoadTimeUpdates(std::string& markup);

    // --- From and to the engine.

    // Sends a request whose answer comes on `channel`, unless it falls between two sessions.
    void askEngine(const char* channel, const std::string& request);
    // Runs `take` for an answer on `channel`, unless it answers a request of an earlier session. See ReplyLedger.
    bool takeReply(const char* channel, const std::function<void()>& take = {});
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

    // --- Life-cycle. Called under the processor's life-cycle mutex, on any thread, inside a call to the host too.

    // Starts the thread that polls for invitations, unless it runs or the session is ending.
    bool startFetchingUpdatesAndRequestsNotifications();
    // Wakes that thread, so that it sees the session's stop.
    void requestPollingStop();
    // Ends the conversation with the engine as well: what is still unanswered belongs to nobody, and nothing is asked
    // until the reset below.
    void endSession();
    // Hands it over to be joined later, resets the fetchers and empties both lists. `clearViews` also empties the id
    // map. The notifications die once the threads that may use them have been joined, under the lock. Requests may go
    // out again afterwards.
    bool resetNotifications(bool clearViews);

private:
    // The markup carries an id escaped, the engine and the toasts carry it as it is.
    enum class Spelling { Engine, Markup };
    struct Place {
        std::string id;  // as the engine spells it
        NotificationView view;
    };

    // Tries the `likely` spelling first. Needs the lock.
    std::optional<Place> locate(const std::optional<std::string>& id, Spelling likely) const;
    NotificationList& listOf(NotificationView view);

    // Runs `act` under the lock, then the steps that it left.
    template <typename Act>
    bool actOutsideTheNetwork(Act act);

    void URRequestsThreadProc(std::stop_token stop);

    TavikUtils::NativeCriticalSection m_lock{"VOSK.HOME.PANEL.BL.NOTIFICATION.MANAGER.LOCK.ID"};

    // Guarded by m_lock.
    std::map<std::string, NotificationView> m_views;  // the list that first filed each id
    TimelineNotificationsManager m_timeline;
    UpdatesAndRequestsNotificationsManager m_updatesAndRequests;
    OnLoadTimelineNotificationsFetcher m_onLoadFetcher{*this};
    HistoricalNotificationsFetcher m_historyFetcher{*this, m_onLoadFetcher};

    HistoricalUpdatesRequestsFetcher m_invitationsFetcher{*this};
    ReplyLedger m_replies;
    TavikUtils::TavikEventsIntl m_pollingEvent;
    std::thread m_pollingThread;  // guarded by the processor's life-cycle mutex
};

}  // namespace RoriZazurOZ
