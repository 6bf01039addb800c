// The notification engine's signals and answers, and the server's clock.
#include "applet/log.h"
#include "context/global_context.h"
#include "notifications/core/notifications_manager.h"
#include "platform/clock.h"
#include "processor/handler_support.h"
#include "processor/message_processor.h"
#include "utils/held_locks.h"
#include "utils/string_conversions.h"
#include "utils/xml_parser.h"

namespace RoriZazurOZ {
namespace {

// The worker files each notification by its kind, so it does not matter which message brought it. An answer to an
// earlier session is dropped; one that is taken is queued in the same step, before a reset can empty the queue.
const char* queueForWorker(const char* channel, const std::string& document) {
    TavikUtils::XMLParser parser;
    const bool hasData = parser.initWithXMLString(document) && parser.nodeExistsXQuery("/notifications/notification");
    notifications().takeReply(channel, [&] {
        if (hasData) {
            GlobalContext::GetInstance()->queueNotifications(document);
        }
    });
    return hasData ? replies::kSuccess : replies::kFailure;
}

}  // namespace

ProcessMessageOutput DovrelBLMessageProcessor::NotificationTimeline(Body body) {
    HOME_LOG(Debug, "Received notification for available timeline notifications....%s", body.c_str());
    notifications().parseTimelineNotificationForSendingRequestForData(body);
    return replies::kSuccess;
}

ProcessMessageOutput DovrelBLMessageProcessor::NotificationUpdatesRequests(Body body) {
    HOME_LOG(Debug, "Received notification for available updates and requests notifications....%s", body.c_str());
    notifications().parseURNotificationForSendingRequestForData(body);
    return replies::kSuccess;
}

ProcessMessageOutput DovrelBLMessageProcessor::NotificationTimelineData(Body body) {
    HOME_LOG(Debug, "Received notification for timeline notification data....%s", body.c_str());
    return queueForWorker(channels::kTimelineData, body);
}

ProcessMessageOutput DovrelBLMessageProcessor::NotificationUpdatesData(Body body) {
    HOME_LOG(Debug, "Received notification for updates and requests notification data....%s", body.c_str());
    return queueForWorker(channels::kUpdatesData, body);
}

ProcessMessageOutput DovrelBLMessageProcessor::NotificationGroupLoadTimeline(Body body) {
    HOME_LOG(Debug, "Received notification for history of timeline notifications....%s", body.c_str());
    return replies::outcome(notifications().processIncomingTimelineNotificationsDataOnLoad(body));
}

ProcessMessageOutput DovrelBLMessageProcessor::NotificationGroupLoadUpdatesRequests(Body body) {
    HOME_LOG(Debug, "Received notification for history of updates and requests notifications....%s", body.c_str());
    return replies::outcome(notifications().processIncomingHistoricalUpdateNotification(body));
}

ProcessMessageOutput DovrelBLMessageProcessor::NotificationGroupLoadHistory(Body body) {
    HOME_LOG(Debug, "Received notification for scrolled history....%s", body.c_str());
    return replies::outcome(notifications().processIncomingHistoricalTimelineNotificationsDataOnLoad(body));
}

ProcessMessageOutput DovrelBLMessageProcessor::ServerTimeStamp(Body body) {
    HOME_LOG(Debug, "Received servertimestamp....%s", body.c_str());
    TavikUtils::XMLParser parser;
    if (!parser.initWithXMLString(body)) {
        return replies::kFailure;
    }
    if (const std::int64_t reported = StringUtils::NativeStringToLong(parser.value("//server-timestamp"))) {
        const TavikUtils::Hold lock(m_serverTimeLock);
        m_serverTimestamp = reported;
        m_serverTimestampLocalTime = platform::nowMs();
    }
    return replies::kSuccess;
}

std::int64_t DovrelBLMessageProcessor::serverNowMs() const {
    const TavikUtils::Hold lock(m_serverTimeLock);
    // Both fields are 0 until the first report, which leaves the local time. The report is outside input and may lie
    // at the very end of the range.
    std::int64_t now = 0;
    const std::int64_t sinceReport = platform::nowMs() - m_serverTimestampLocalTime;
    return __builtin_add_overflow(m_serverTimestamp, sinceReport, &now) ? m_serverTimestamp : now;
}

}  // namespace RoriZazurOZ
