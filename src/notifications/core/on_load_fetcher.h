// Fills the timeline when the panel loads, and sends each page to the view as it arrives.
//
// Its cursor is the timeline's: it outlives a load, and scrolling continues from it and writes it back. It begins with
// no bound, and only what has been read of the engine's timeline ever bounds it.
// Used under the notification manager's lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "notifications/core/timeline_pager.h"

namespace RoriZazurOZ {

class OnLoadTimelineNotificationsFetcher final : public TimelinePager {
public:
    explicit OnLoadTimelineNotificationsFetcher(NotificationsManager& manager);

    void beginTimelineNotificationsFetching();
    // False only for an error other than "no more".
    bool processIncomingTimelineNotificationsDataOnLoad(const std::string& text);
    std::size_t getNumberOfLoadTimeTimelineNotifications() const { return m_loadedNotifications.size(); }

    // The timeline is about to be emptied, so the next load starts from the top again, with no bound: neither our
    // clock nor the server's decides what the newest entry is.
    void resetOnLoadTimelineNotifications();

private:
    void beforeAdmitting() override;
    void logSkipped(Skip reason, const char* id, std::size_t index) const override;
    void logBatchComplete() const override;

    void processPage(std::vector<NotificationDocument>& page);
    void sendOnLoadTimelineNotificationsDataRequest() const;
    void sendNotificationsToUI();
};

}  // namespace RoriZazurOZ
