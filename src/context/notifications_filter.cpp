#include "context/notifications_filter.h"

#include <array>
#include <utility>

#include "notifications/core/vocabulary.h"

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
    std::string value;
    return key != m_keys.end() && m_client.getValue(key->second, kSwitchOn, value) && value == kSwitchOn;
}

}  // namespace RoriZazurOZ
