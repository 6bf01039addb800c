// The user's switches for which areas may show notifications, in the timeline or as toasts.
#pragma once

#include <map>
#include <string>

#include "context/prefs_client.h"

namespace RoriZazurOZ {

// From the type of a notification to the preference key of its switch.
using PrefsKeys = std::map<std::string, std::string>;

PrefsKeys timelineNotificationsPrefsKeys();
PrefsKeys trayNotificationsPrefsKeys();

class NotificationsFilter {
public:
    // `gateway` must outlive the filter.
    NotificationsFilter(PrefsKeys keys, const ExternalGatewayBase* gateway, PrefsManagerClientInfo info);

    // Asks the host each time, so that a change holds from the next notification on. A type without a switch is never
    // shown. Any thread may call.
    bool canShowNotification(const std::string& type) const;

private:
    const PrefsKeys m_keys;
    const PrefsManagerWrapper m_client;
};

}  // namespace RoriZazurOZ
