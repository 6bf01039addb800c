// Collects the invitations that were already waiting at sign-in; new ones arrive by signal. Each kind is paged
// backwards with a cursor of its own, one page for each pass of the polling thread, until the engine has no more.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "notifications/core/newest_first.h"
#include "notifications/core/notification_document.h"
#include "utils/critical_section.h"

namespace RoriZazurOZ {

class NotificationsManager;

class HistoricalUpdatesRequestsFetcher {
public:
    explicit HistoricalUpdatesRequestsFetcher(NotificationsManager& manager) : m_manager(manager) {}

    // Asks for the next page of every kind that may have more. Any thread may call it.
    void FetchUpdatesAndRequests();
    // Needs the notification manager's lock. False for a reply that holds neither a page nor "no more".
    bool processIncomingHistoricalUpdateNotification(const std::string& text);
    void resetHistoricalURNotifications();

private:
    struct Progress {
        std::uint64_t lastTimeStamp = 0;  // 0 until a page has arrived
        bool hasMore = true;
        // Asked for in this session. An answer that says a kind has no more counts only then: one that the engine
        // still owed an earlier session may come on the same channel before any of this session's.
        bool bAsked = false;
    };
    using IdsByTime = NewestFirst<std::string, std::string>;

    void sendFetchRequestForTypeSubtype(const std::string& type, const std::string& subType);
    void processPage(std::vector<NotificationDocument>& page);
    void fileIfNew(NotificationDocument& entry, IdsByTime& filed);
    void sendToView(const IdsByTime& filed);
    void moveCursor(const std::string& kindKey, std::uint64_t oldest, bool broughtNews);

    NotificationsManager& m_manager;
    TavikUtils::NativeCriticalSection m_urFetchLock{"VOSK.HOME.PANEL.BL.UPDATES.REQUESTS.LOCK.ID"};  // a leaf
    std::map<std::string, Progress> m_progress;  // by kind key; guarded by m_urFetchLock
};

}  // namespace RoriZazurOZ
