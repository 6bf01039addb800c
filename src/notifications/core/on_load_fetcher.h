// Fills the timeline when the panel loads, and sends each page to the view as it arrives.
//
// Its cursor is the timeline's: it outlives a load, and scrolling continues from it and writes it back.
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

    // The timeline is about to be emptied, so the next load must start from the top again: from now, or from
    // `newestHeld` if the server's clock has put that later. A cursor of 0 already does.
    void resetOnLoadTimelineNotifications(std::int64_t newestHeld);

private:
    bool admit(const std::string& id) override;
    void logSkipped(Skip reason, const char* id, std::size_t index) const override;
    void logBatchComplete() const override;

    void processPage(std::vector<NotificationDocument>& page);
    void sendOnLoadTimelineNotificationsDataRequest() const;
    void sendNotificationsToUI();
};

}  // namespace RoriZazurOZ
