// Reports of what the user does, for the host's analytics service. Sent synchronously, from any thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace RoriZazurOZ {
namespace Analytics {

struct WexEvent {
    std::string eventCode;
    // In order; a name may repeat.
    std::vector<std::pair<std::string, std::string>> params;
    std::string eventSubCode;
    std::string userGuid;
    std::string eventReqActionCode;
    std::string userTID;
    std::string blob;

    // False, adding nothing, for a null pointer.
    bool addEventAttribute(const char* name, const char* value);
    bool toXMLString(std::string& out) const;
};

struct ClientAppDescriptor {
    std::string clientAppName;
    std::string clientAppVersion;
    std::string wexPrefix;

    bool toXMLString(std::string& out) const;
};

}  // namespace Analytics

class HomeAnalyticsManager {
public:
    // Learns the OS facts and asks the container for its version. Called once, before any event.
    void initialize();

    // Adds the standard parameters of the event's code and sends it. An event without a code is not sent.
    void sendAnalyticsData(Analytics::WexEvent event) const;

    // Names a kind of notification in the vocabulary of the events. False when `type` is not reported on.
    static bool getFeedtypeFromTypeSubtype(std::string& feedType, std::string& requestType, const std::string& type,
                                           const std::string& subType);

private:
    std::string m_osVersion;
    std::string m_os;
    std::string m_osLanguage;
    std::string m_appVersion;
};

}  // namespace RoriZazurOZ
