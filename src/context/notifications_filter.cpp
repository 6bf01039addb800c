/*
 * Decides by notification type whether the user's switch for its area is on. The type leads to an
 * area, area and suffix make the preference key, and the host's answer for that key is both
 * returned and remembered. Calls made while the host may not be asked rely on the remembered
 * answers, so a refresh has to come before them.
 */
#include "context/notifications_filter.h"

#include <array>
#include <set>
#include <utility>

#include "notifications/core/vocabulary.h"
#include "utils/held_locks.h"

namespace RoriZazurOZ {
namespace {

constexpr const char* kSwitchOn = "1";

struct SwitchArea {
    const char* type;
    const char* area;
};

constexpr auto kSwitchAreas = std::to_array<SwitchArea>({
    {types::kFiles, "files"},
    {types::kFolder, "files"},
    {types::kEnterpriseFolder, "files"},
    {types::kFonts, "fonts"},
    {types::kApps, "apps"},
    {types::kPortfolio, "galvoro"},
    {types::kAddOns, "addOns"},
    {types::kLibrary, "designlibrary"},
    {types::kEnterpriseLibrary, "designlibrary"},
});

PrefsKeys fillPrefsKeys(const std::string& setting) {
    PrefsKeys keys;
    // Types of one area share a key: with the tray suffix, both library types lead to
    // "designlibrary.general.showTrayNotifications".
    for (const auto& [type, area] : kSwitchAreas) {
        keys[type] = area + setting;
    }
    return keys;
}

}  // namespace

PrefsKeys timelineNotificationsPrefsKeys() {
    return fillPrefsKeys(".general.showTimelineNotifications");
}

PrefsKeys trayNotificationsPrefsKeys() {
    return fillPrefsKeys(".general.showTrayNotifications");
}

NotificationsFilter::NotificationsFilter(PrefsKeys keys, const ExternalGatewayBase* gateway,
                                         PrefsManagerClientInfo info)
    : m_keys(std::move(keys)), m_client(gateway, std::move(info)) {}

bool NotificationsFilter::canShowNotification(const std::string& type) const {
    const auto key = m_keys.find(type);
    if (key == m_keys.end()) {
        return false;
    }
    if (TavikUtils::HeldLocks::mayCallHost()) {
        return ask(key->second);
    }
    const TavikUtils::Hold lock(m_answersLock);
    const auto answer = m_answers.find(key->second);
    return answer == m_answers.end() || answer->second;
}

void NotificationsFilter::refresh(const std::string& type) const {
    if (const auto key = m_keys.find(type); key != m_keys.end() && TavikUtils::HeldLocks::mayCallHost()) {
        ask(key->second);
    }
}

void NotificationsFilter::refreshAll() const {
    if (!TavikUtils::HeldLocks::mayCallHost()) {
        return;
    }
    // The table's nine rows give six distinct keys, so the set saves the host three repeated
    // questions.
    std::set<std::string> asked;
    for (const auto& [type, key] : m_keys) {
        if (asked.insert(key).second) {
            ask(key);
        }
    }
}

bool NotificationsFilter::ask(const std::string& key) const {
    std::string value;
    // "1" goes along as the default, so a switch the user never set can come back as on; a reply
    // with other text, an error text included, counts as off.
    m_client.getValue(key, kSwitchOn, value);
    const bool on = value == kSwitchOn;
    // Taken only once the reply is in, since a thread that holds a lock may not call the host.
    const TavikUtils::Hold lock(m_answersLock);
    m_answers[key] = on;
    return on;
}

}  // namespace RoriZazurOZ
