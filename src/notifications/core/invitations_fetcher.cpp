/*
 * Pages through waiting invitations kind by kind and files what comes back.
 * FetchUpdatesAndRequests sends one request for each invitation type that may have more, bounded
 * by that kind's cursor in m_progress. Replies enter through
 * processIncomingHistoricalUpdateNotification, which either marks a kind as finished or hands the
 * page to processPage; that files new entries, moves the cursor for the next request and sends the
 * filed items to the view in one message. Both directions share m_progress, so it is touched only
 * under m_urFetchLock.
 */
#include "notifications/core/invitations_fetcher.h"

#include "applet/log.h"
#include "context/global_context.h"
#include "context/header_and_badge.h"
#include "context/view_message.h"
#include "notifications/core/engine_protocol.h"
#include "notifications/core/kinds.h"
#include "notifications/core/notifications_manager.h"
#include "notifications/core/notifications_util.h"
#include "utils/held_locks.h"

// The prefix is joined to the format by literal concatenation, so the argument after the level
// must be a string literal.
#define REPLY_LOG(level, ...) HOME_LOG(level, "Inside processIncomingHistoricalUpdateNotification. " __VA_ARGS__)

namespace RoriZazurOZ {
namespace {

// nullopt, with a log line, for an entry that is malformed or belongs to the timeline.
std::optional<std::string> kindKeyOf(const NotificationDocument& entry, std::size_t index) {
    if (!entry.id || !entry.type || !entry.subType) {
        const char* missing = !entry.id ? "id" : !entry.type ? "type" : "sub-type";
        REPLY_LOG(Error, "No notification-%s exist in base query : %s", missing,
                  engine::pathOfNotification(index).c_str());
        return std::nullopt;
    }
    if (!NotificationsUtil::getIfUpdatesAndRequestsNotification(*entry.type, *entry.subType)) {
        REPLY_LOG(Debug, "Not an Update and Request type notifications. Ignoring. ID : %s", entry.id->c_str());
        return std::nullopt;
    }
    return engine::kindKey(*entry.type, *entry.subType);
}

}  // namespace

void HistoricalUpdatesRequestsFetcher::FetchUpdatesAndRequests() {
    const GlobalContext& context = *GlobalContext::GetInstance();
    for (const NotificationKind& kind : allKinds()) {
        if (kind.isInvitation()) {
            for (const std::string_view type : kind.types) {
                if (!context.CanContinueThread()) {
                    return;  // the host may have answered the last request with a reset
                }
                sendFetchRequestForTypeSubtype(std::string(type), std::string(kind.subType));
            }
        }
    }
}

void HistoricalUpdatesRequestsFetcher::sendFetchRequestForTypeSubtype(const std::string& type,
                                                                      const std::string& subType) {
    TavikUtils::Hold lock(m_urFetchLock);
    // A kind seen for the first time gets a fresh entry here, with hasMore true and no bound, so
    // it needs no separate set-up.
    Progress& kind = m_progress[engine::kindKey(type, subType)];
    const Progress progress = kind;
    // Set before the request leaves, so that even a very quick reply finds the kind marked as
    // asked for. The copy above lets the engine be asked after the lock is released.
    kind.bAsked = kind.hasMore;
    lock.unlock();
    if (!progress.hasMore) {
        return;
    }

    // A kind not asked for yet is asked with no bound: an invitation stamped ahead of our clock is still open.
    const std::uint64_t timestamp = progress.lastTimeStamp;
    HOME_LOG_AS("URGetDataByTime", Trace, "type:%s, subtype:%s, timestamp:%s", type.c_str(), subType.c_str(),
                std::to_string(timestamp).c_str());
    m_manager.askEngine(channels::kLoadUpdatesRequests, engine::kindPageRequest(timestamp, type, subType));
}

bool HistoricalUpdatesRequestsFetcher::processIncomingHistoricalUpdateNotification(const std::string& text) {
    // True here means only that the reply is dealt with: its data is dropped, and the caller does
    // not see a failure.
    if (GlobalContext::GetInstance()->m_bSessionQuitting) {
        REPLY_LOG(Debug, "Session already quitting. Ignoring these requests data.");
        return true;
    }
    std::optional<engine::Reply> reply = engine::Reply::parse(text);
    if (!reply) {
        REPLY_LOG(Debug, "Unable to parse xml : %s", text.c_str());
        return false;
    }
    if (reply->isError) {
        // Without a context the error cannot be tied to a kind, and an error other than "no more"
        // says nothing about the paging, so neither changes the progress.
        if (!reply->errorContext || !reply->saysNoMore()) {
            return false;
        }
        const TavikUtils::Hold lock(m_urFetchLock);
        Progress& kind = m_progress[*reply->errorContext];
        if (!kind.bAsked) {
            REPLY_LOG(Debug, "Not asked for in this session. Ignoring : %s", text.c_str());
            return true;
        }
        kind.hasMore = false;
        return true;
    }
    if (reply->notifications.empty()) {
        REPLY_LOG(Debug, "No notifications : %s", text.c_str());
        return false;
    }
    processPage(reply->notifications);
    return true;
}

void HistoricalUpdatesRequestsFetcher::resetHistoricalURNotifications() {
    const TavikUtils::Hold lock(m_urFetchLock);
    // Dropping the entries restarts every kind: the next request goes out without a bound, and
    // until then a late "no more" is ignored because bAsked is false again.
    m_progress.clear();
}

void HistoricalUpdatesRequestsFetcher::processPage(std::vector<NotificationDocument>& page) {
    std::optional<std::string> kindKey;  // a page answers for one kind
    engine::OldestStamp oldest;
    IdsByTime filed;
    for (std::size_t index = 0; index < page.size(); ++index) {
        if (std::optional<std::string> key = kindKeyOf(page[index], index)) {
            kindKey = std::move(key);
            // Counted before filing, so entries that are already held or expired still help to
            // move the cursor past them.
            oldest.consider(page[index].timestamp);
            fileIfNew(page[index], filed);
        }
    }
    if (kindKey) {
        moveCursor(*kindKey, oldest.value(), !filed.empty());
    }
    sendToView(filed);
}

void HistoricalUpdatesRequestsFetcher::fileIfNew(NotificationDocument& entry, IdsByTime& filed) {
    // The id and, further down, the timestamp are copied out first, because parseNotification is
    // given the entry itself and both are needed after it.
    const std::string id = entry.id.value_or("");
    if (!entry.timestamp) {
        REPLY_LOG(Error, "No notification-timestamp exist. ID : %s", id.c_str());
    } else if (m_manager.holds(id)) {
        REPLY_LOG(Debug, "Notification object already exist. Ignoring request for ID : %s", id.c_str());
    } else if (entry.state == states::kExpired) {
        REPLY_LOG(Debug, "State of notification arrived is expired. So not sending it to the UI. ID : %s", id.c_str());
    } else if (const std::string timestamp = *entry.timestamp; m_manager.parseNotification(entry)) {
        filed.add(timestamp, id);
    }
}

// After a page with news the bound stays inclusive, since the page may have ended among entries of one millisecond.
void HistoricalUpdatesRequestsFetcher::moveCursor(const std::string& kindKey, std::uint64_t oldest, bool broughtNews) {
    // With an oldest stamp of 5000, a page with news gives 5000 and a page without gives 4999,
    // which steps past entries already seen. Zero is kept as it is, since subtracting from it
    // would wrap round to the largest value.
    const std::uint64_t next = broughtNews || oldest == 0 ? oldest : oldest - 1;
    const TavikUtils::Hold lock(m_urFetchLock);
    Progress& progress = m_progress[kindKey];
    // With no news and no bound to move to, the same page would come for ever.
    progress.hasMore = broughtNews || next != 0;
    // The cursor only moves back in time: at 4000, a page whose bound is 5000 leaves it alone. A
    // stored 0 means no bound yet, so the first real one is taken whatever its size.
    if (next != 0 && (progress.lastTimeStamp == 0 || next < progress.lastTimeStamp)) {
        progress.lastTimeStamp = next;
    }
}

void HistoricalUpdatesRequestsFetcher::sendToView(const IdsByTime& filed) {
    ViewMessage message("UpdateNotification");
    const TavikUtils::XMLElement list = message.data().child("Notifications");
    bool any = false;
    for (const auto& [timestamp, id] : filed) {
        NotificationBase* item = m_manager.getNotificationObject(id);
        // Unlike a short-circuiting "or", |= evaluates its right side each time, so later items
        // are still appended once one has succeeded. Within it, the null test must stay first.
        any |= item != nullptr && item->getState() != states::kExpired && item->appendMarkupTo(list);
    }
    // If no item gave any markup, neither the message nor the header refresh goes out.
    if (any) {
        message.send();
        HOME_LOG(Debug, "Sending On Load group of notifications to UI : %s", message.envelope().c_str());
        refreshHeaderAndBadge(
            {.cleared = "Request to switch view to timeline view. Sending NONE state to container..."});
    }
}

}  // namespace RoriZazurOZ
