// Pages backwards through the engine's timeline until ten new entries are admitted, time is up or nothing is left.
// Only an entry that the view will show is admitted: one that the user's show-switches or its own content keep out
// is filed but does not count, so that older entries take its place.
//
// The engine's bound is inclusive, so a page begins with entries that are already held, and entries that share a
// millisecond are never split off and lost. Two rules get the paging past such a run: a full page makes the next one
// longer, and a short page that comes twice, which proves that all up to the cursor has been seen, moves the cursor
// back by a second. Used under the notification manager's lock.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "notifications/core/newest_first.h"
#include "notifications/core/notification_document.h"

namespace RoriZazurOZ {

class NotificationsManager;

class TimelinePager {
public:
    virtual ~TimelinePager() = default;

    // The time stamp from which the next page is asked; 0 is no bound.
    std::uint64_t getLastTimeStamp() const { return m_lastTimeStamp; }
    void setLastTimeStamp(std::uint64_t timestamp) { m_lastTimeStamp = timestamp; }

    // The admitted entries that wait to be sent, newest first.
    std::vector<std::string> getVectorOfNotificationIds() const;

protected:
    enum class Outcome { AskAgain, Done, NothingLeft };
    enum class Skip { NoId, NoType, NoSubType, NoTimestamp, OtherList, AlreadyAdmitted, AlreadyHeld, NotShown };

    TimelinePager(NotificationsManager& manager, std::chrono::milliseconds timeBudget);

    // Forgets all but the cursor, and starts the clock.
    void restart();
    std::string pageRequest(const std::string& channel) const;
    // Files the new entries of a page, which must not be empty, and moves the cursor past what it has read.
    Outcome readPage(std::vector<NotificationDocument>& page);

    // Runs before an entry that the view will show is counted towards the ten.
    virtual void beforeAdmitting() {}
    // The two fetchers word their log lines differently.
    virtual void logSkipped(Skip reason, const char* id, std::size_t index) const = 0;
    virtual void logBatchComplete() const = 0;

    NotificationsManager& m_manager;
    NewestFirst<std::uint64_t, std::string> m_loadedNotifications;  // admitted and not sent yet
    std::set<std::string> m_loadedIds;                              // admitted since the restart

private:
    void readEntry(NotificationDocument& entry, std::size_t index);
    // Needs the entry to have been filed.
    bool willBeShown(const std::string& id) const;
    std::optional<Skip> reasonToSkip(const NotificationDocument& entry) const;
    void moveCursorBackTo(std::uint64_t timestamp);
    Outcome prepareNextPage(const std::vector<NotificationDocument>& page);

    const std::chrono::milliseconds m_timeBudget;
    std::int64_t m_fetchStartTime = 0;
    std::uint64_t m_lastTimeStamp = 0;
    std::size_t m_notificationsCountLimit = 0;
    std::string m_lastResponse;   // the first entry of the previous page
    bool m_bSteppedBack = false;  // the cursor has been forced back since that entry was first seen
};

}  // namespace RoriZazurOZ
