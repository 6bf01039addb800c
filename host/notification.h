#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "host/xml.h"

namespace host {

// A notification as the engine holds it.
struct Notification {
    std::string id;
    std::string type;
    std::string subType;
    std::string payload;  // JSON or XML text
    std::string state = "NEW";
    int64_t timestamp = 0;  // milliseconds since the epoch; the engine replaces 0 with a stamp of its own
    std::string sourceContext;
    std::string cloudId;  // left out when empty

    Element toElement() const;
};

// The time stamp of the moment `age` ago.
int64_t ago(std::chrono::milliseconds age);

// The engine's documents.
std::string dataDocument(const std::vector<Notification>& notifications);
std::string signalDocument(const std::vector<Notification>& notifications);
inline constexpr int kNoMoreNotifications = 1;
std::string errorDocument(const std::string& requestContext, int code = kNoMoreNotifications);

// The names under which those documents reach the module.
namespace channel {
inline constexpr const char* kTimelineSignal = "vosk.home.BL.Notifications.Timeline";
inline constexpr const char* kRequestsSignal = "vosk.home.BL.Notifications.UpdatesRequests";
inline constexpr const char* kTimelineData = "vosk.home.BL.Notifications.Timeline.Data";
inline constexpr const char* kRequestsData = "vosk.home.BL.Notifications.Updates.Data";
inline constexpr const char* kTimelinePage = "vosk.home.BL.Notifications.Group.Load.Timeline";
inline constexpr const char* kHistoryPage = "vosk.home.BL.Notifications.Group.Load.History";
inline constexpr const char* kRequestsPage = "vosk.home.BL.Notifications.Group.Load.UpdatesRequests";
}  // namespace channel

}  // namespace host
