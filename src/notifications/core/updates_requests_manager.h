// The invitations and the app updates. A document for an item that is already held is parsed into that item.
//
// An app update is held under its update context, which replaces the id that the engine gave it.
#pragma once

#include <optional>
#include <string>

#include "notifications/core/header_summary.h"
#include "notifications/core/notification_list.h"

namespace RoriZazurOZ {

class UpdatesAndRequestsNotificationsManager final : public NotificationList {
public:
    bool parseNotification(NotificationDocument& document, const NotificationKind& kind) override;

    // Sends the open invitations and refreshes header and badge. Does nothing when there is none.
    void sendCachedNotificationsToUI();
    HeaderSummary getStringToDisplayOnHeader() const;

    // False for an id that is not held.
    bool takeActionOnHandleAcceptRejectViaHttp(const std::string& id, const std::string& requestXml);
    bool handleUpdateProgressMessage(const std::string& id, const std::string& progressXml);
    bool changeNotificationState(const std::string& id, const std::string& state);

    // Presses the install button of every item of that kind that is still waiting.
    void updateAllActionForTypeSubtype(const std::string& type, const std::string& subType);
    void MarkAllRequestsAsViewed();
    // Takes every notification out; see doFinalize.
    std::vector<std::unique_ptr<NotificationBase>> resetURNotifications();

private:
    struct Tally {
        int openRequests = 0;
        int unviewed = 0;

        // Counts an item in (+1) or out (-1). Null counts for nothing.
        void add(const NotificationBase* item, int sign);
    };

    NotificationBase* itemToChange(const std::string& id) override;
    void afterTrayClick(const NotificationBase& item) override;

    bool adoptUpdateContext(NotificationDocument& document, const NotificationKind& kind);
    Tally tally() const;

    // The header is refreshed after every invitation of a batch, so parsing keeps the counts up to date. Any other
    // change drops them, and they are counted afresh until the next parse.
    std::optional<Tally> m_tally;
};

}  // namespace RoriZazurOZ
