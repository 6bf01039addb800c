// The user's switches for which areas may show notifications, in the timeline or as toasts.
#pragma once

#include <map>
#include <string>

#include "context/prefs_client.h"
#include "utils/held_locks.h"

namespace RoriZazurOZ {

// From the type of a notification to the preference key of its switch.
using PrefsKeys = std::map<std::string, std::string>;

PrefsKeys timelineNotificationsPrefsKeys();
PrefsKeys trayNotificationsPrefsKeys();

class NotificationsFilter {
public:
    // `gateway` must outlive the filter.
    NotificationsFilter(PrefsKeys keys, const ExternalGatewayBase* gateway, PrefsManagerClientInfo info);

    // Asks the host each time, so that a change holds from the next notification on, unless the calling thread holds
    // a lock: then the host cannot be asked, and the last answer holds (a switch never asked for is on). So the code
    // that is about to file notifications under a lock refreshes the switches first. A type without a switch is never
    // shown. Any thread may call.
    bool canShowNotification(const std::string& type) const;

    // Ask for the switch of `type`, or of every area, and keep the answers. Under a lock they do nothing.
    void refresh(const std::string& type) const;
    void refreshAll() const;

private:
    bool ask(const std::string& key) const;

    const PrefsKeys m_keys;
    const PrefsManagerWrapper m_client;
    mutable TavikUtils::Mutex m_answersLock;        // a leaf
    mutable std::map<std::string, bool> m_answers;  // guarded by m_answersLock; by preference key
};

}  // namespace RoriZazurOZ
