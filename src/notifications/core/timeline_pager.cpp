#include "notifications/core/timeline_pager.h"

#include <algorithm>

#include "notifications/core/engine_protocol.h"
#include "notifications/core/notifications_manager.h"
#include "notifications/core/notifications_util.h"
#include "platform/clock.h"
#include "utils/string_conversions.h"

namespace RoriZazurOZ {
namespace {

constexpr std::size_t kBatchSize = 10;
constexpr std::size_t kCountLimitStep = 10;
constexpr std::uint64_t kStepBackMs = 1000;
constexpr std::uint64_t kLowestBound = 1;

}  // namespace

TimelinePager::TimelinePager(NotificationsManager& manager, std::chrono::milliseconds timeBudget)
    : m_manager(manager), m_timeBudget(timeBudget) {
    restart();
}

std::vector<std::string> TimelinePager::getVectorOfNotificationIds() const {
    std::vector<std::string> ids;
    for (const auto& [timestamp, id] : m_loadedNotifications) {
        ids.push_back(id);
    }
    return ids;
}

void TimelinePager::restart() {
    m_loadedNotifications.clear();
    m_loadedIds.clear();
    m_fetchStartTime = platform::nowMs();
    m_notificationsCountLimit = kCountLimitStep;
    m_lastResponse.clear();
    m_bSteppedBack = false;
}

std::string TimelinePager::pageRequest(const std::string& channel) const {
    return engine::timelinePageRequest(m_lastTimeStamp, m_notificationsCountLimit, channel);
}

TimelinePager::Outcome TimelinePager::readPage(std::vector<NotificationDocument>& page) {
    engine::OldestStamp oldest;
    for (std::size_t index = 0; index < page.size() && m_loadedIds.size() < kBatchSize; ++index) {
        // A malformed entry moves the cursor too, or it would head every later page.
        oldest.consider(page[index].timestamp);
        readEntry(page[index], index);
    }
    moveCursorBackTo(oldest.value());

    if (m_loadedIds.size() >= kBatchSize) {
        logBatchComplete();
        return Outcome::Done;
    }
    const std::int64_t elapsed = platform::nowMs() - m_fetchStartTime;
    return elapsed < 0 || elapsed > m_timeBudget.count() ? Outcome::Done : prepareNextPage(page);
}

void TimelinePager::readEntry(NotificationDocument& entry, std::size_t index) {
    const std::string id = entry.id.value_or("");
    if (const std::optional<Skip> reason = reasonToSkip(entry)) {
        logSkipped(*reason, id.c_str(), index);
    } else if (!m_manager.parseNotification(entry)) {
        return;
    } else if (!willBeShown(id)) {
        logSkipped(Skip::NotShown, id.c_str(), index);
    } else {
        beforeAdmitting();
        const auto timestamp = static_cast<std::uint64_t>(
            std::max<std::int64_t>(StringUtils::NativeStringToLong(entry.timestamp.value_or("")), 0));
        m_loadedIds.insert(id);
        m_loadedNotifications.add(timestamp, id);
        moveCursorBackTo(timestamp);
    }
}

bool TimelinePager::willBeShown(const std::string& id) const {
    const NotificationBase* item = m_manager.getNotificationObject(id);
    return item != nullptr && NotificationsUtil::getIfNotificationToBeShownOnUI(*item);
}

std::optional<TimelinePager::Skip> TimelinePager::reasonToSkip(const NotificationDocument& entry) const {
    if (!entry.id) {
        return Skip::NoId;
    }
    if (!entry.type) {
        return Skip::NoType;
    }
    if (!entry.subType) {
        return Skip::NoSubType;
    }
    if (!entry.timestamp) {
        return Skip::NoTimestamp;
    }
    if (!NotificationsUtil::getIfTimelineNotification(*entry.type, *entry.subType)) {
        return Skip::OtherList;
    }
    if (m_loadedIds.contains(*entry.id)) {
        return Skip::AlreadyAdmitted;
    }
    if (m_manager.holds(*entry.id)) {
        return Skip::AlreadyHeld;
    }
    return std::nullopt;
}

// 0 stands for "none" on both sides.
void TimelinePager::moveCursorBackTo(std::uint64_t timestamp) {
    if (timestamp != 0 && (m_lastTimeStamp == 0 || timestamp < m_lastTimeStamp)) {
        m_lastTimeStamp = timestamp;
    }
}

TimelinePager::Outcome TimelinePager::prepareNextPage(const std::vector<NotificationDocument>& page) {
    const bool repeated = page.front().text == m_lastResponse;
    if (!repeated) {
        m_lastResponse = page.front().text;
        m_bSteppedBack = false;
    }

    if (page.size() >= m_notificationsCountLimit) {
        m_notificationsCountLimit += kCountLimitStep;
    } else if (repeated) {
        // What is still there after a step back has no time stamp that a cursor could pass.
        if (m_bSteppedBack || m_lastTimeStamp <= kLowestBound) {
            return Outcome::NothingLeft;
        }
        m_lastTimeStamp -= std::min(kStepBackMs, m_lastTimeStamp - kLowestBound);
        m_bSteppedBack = true;
    }
    return Outcome::AskAgain;
}

}  // namespace RoriZazurOZ
