// The activity timeline. An entry is parsed once and keeps its place until the next reset.
#pragma once

#include <cstdint>
#include <string>

#include "notifications/core/newest_first.h"
#include "notifications/core/notification_list.h"

namespace RoriZazurOZ {

class ViewMessage;

class TimelineNotificationsManager final : public NotificationList {
public:
    // False for an id that is already held.
    bool parseNotification(NotificationDocument& document, const NotificationKind& kind) override;

    // Sends the entries that are still of interest, newest first, without consulting the show-switches.
    void sendCachedNotificationsToUI();
    // Adds the entries whose time text has changed to `message`. False if none has.
    bool updateTimeStringOfAllTimelineNotifications(ViewMessage& message);

    // Takes every notification out; see doFinalize.
    std::vector<std::unique_ptr<NotificationBase>> resetNotificationsTimeline();

private:
    void afterTrayClick(const NotificationBase& item) override;

    NewestFirst<std::string, NotificationBase*> m_byTime;  // stamps are compared as text
};

}  // namespace RoriZazurOZ
