// Loads older entries when the user scrolls to the end of the timeline. Each paging ends in exactly one message to
// the view, an empty one when there is nothing more. Used under the notification manager's lock.
#pragma once

#include <cstddef>
#include <string>

#include "notifications/core/timeline_pager.h"

namespace RoriZazurOZ {

class HistoricalNotificationsFetcher final : public TimelinePager {
public:
    // Each paging starts from the cursor of `cursorOwner` and moves it along.
    HistoricalNotificationsFetcher(NotificationsManager& manager, TimelinePager& cursorOwner);

    // False while a paging runs.
    bool beginHistoricalTimelineNotificationsFetching();
    void processIncomingHistoricalTimelineNotificationsDataOnLoad(const std::string& text);
    void resetHistoricalNotifications();

private:
    void logSkipped(Skip reason, const char* id, std::size_t index) const override;
    void logBatchComplete() const override;

    void sendHistoricalTimelineNotificationsDataRequest() const;
    void sendHistoricalNotificationsToUI();

    TimelinePager& m_cursorOwner;
    bool m_bFetchInProgress = false;
};

}  // namespace RoriZazurOZ
