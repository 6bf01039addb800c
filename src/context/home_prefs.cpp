#include "context/home_prefs.h"

#include <array>
#include <utility>
#include <vector>

#include "context/guide_steps.h"
#include "utils/string_utils.h"

namespace RoriZazurOZ {
namespace {

struct Preference {
    const char* key;
    const char* defaultValue;
};

// In the order in which they are read and written.
constexpr auto kPreferences = std::to_array<Preference>({
    {kGuideSteps[0].prefKey, kStepNotDone},
    {kGuideSteps[1].prefKey, kStepNotDone},
    {kGuideSteps[2].prefKey, kStepNotDone},
    {kGuideSteps[3].prefKey, kStepNotDone},
    {kPrefNotificationsExist, "0"},
    {kPrefIgnoredUpdates, ""},
});

}  // namespace

bool HomePrefsStructure::resetPrefsStructure() {
    for (const auto& [key, defaultValue] : kPreferences) {
        setValue(key, defaultValue);
    }
    return true;
}

void HomePrefsStructure::setValue(const std::string& key, const std::string& value) {
    if (key == kPrefIgnoredUpdates) {
        setIgnoredUpdatesList(value);
    } else {
        m_values[key] = value;
    }
}

void HomePrefsStructure::setIgnoredUpdatesList(const std::string& list) {
    m_ignoredUpdates.clear();
    for (std::string& id : StringUtils::Split(list, ",")) {
        if (!id.empty()) {
            m_ignoredUpdates.insert(std::move(id));
        }
    }
    m_values[kPrefIgnoredUpdates] = list;
}

std::string HomePrefsStructure::ignoredUpdatesWith(const std::string& id) const {
    std::string list;
    for (const std::string& ignored : StringUtils::Split(value(kPrefIgnoredUpdates), ",")) {
        if (!ignored.empty()) {
            list += (list.empty() ? "" : ",") + ignored;
        }
    }
    if (!id.empty()) {
        list += (list.empty() ? "" : ",") + id;
    }
    return list;
}

void HomePrefsManager::initPrefManager(const ExternalGatewayBase* gateway, const PrefsManagerClientInfo& info) {
    const std::scoped_lock lock(m_lock);
    if (!m_client) {
        m_client = std::make_unique<PrefsManagerWrapper>(gateway, info);
    }
}

HomePrefsStructure HomePrefsManager::GetDefaultPrefs() const {
    const std::scoped_lock lock(m_lock);
    return m_prefs;
}

bool HomePrefsManager::checkIfUpdateIgnored(const std::string& id) const {
    const std::scoped_lock lock(m_lock);
    return m_prefs.checkIfUpdateIgnored(id);
}

std::string HomePrefsManager::getIgnoredUpdatesString() const {
    const std::scoped_lock lock(m_lock);
    return m_prefs.getIgnoredUpdatesString();
}

std::string HomePrefsManager::ignoredUpdatesWith(const std::string& id) const {
    const std::scoped_lock lock(m_lock);
    return m_prefs.ignoredUpdatesWith(id);
}

bool HomePrefsManager::resetPrefs() {
    const std::scoped_lock lock(m_lock);
    return m_prefs.resetPrefsStructure();
}

HomePrefsStructure HomePrefsManager::GetAllPrefs() {
    const std::scoped_lock lock(m_lock);
    for (const Preference& preference : kPreferences) {
        const std::string reply = getPref(preference.key, m_prefs.value(preference.key));
        if (reply != "Failure") {
            m_prefs.setValue(preference.key, reply);
        }
    }
    return m_prefs;
}

void HomePrefsManager::updatePref(const std::string& key, const std::string& value) {
    const std::scoped_lock lock(m_lock);
    GetAllPrefs();
    if (findGuideStep(&GuideStep::prefKey, key) != nullptr && m_prefs.value(key) == kStepSkipped) {
        return;
    }
    m_prefs.setValue(key, value);
    setPref(key, value, true);
}

bool HomePrefsManager::saveNonDefaultValuesAfterLoad() {
    const std::scoped_lock lock(m_lock);
    for (const auto& [key, defaultValue] : kPreferences) {
        if (m_prefs.value(key) != defaultValue) {
            setPref(key, m_prefs.value(key), true);
        }
    }
    return true;
}

std::string HomePrefsManager::getPref(const std::string& key, const std::string& defaultValue) const {
    const std::scoped_lock lock(m_lock);
    std::string value;
    m_client->getValue(key, defaultValue, value);
    return value;
}

bool HomePrefsManager::setPref(const std::string& key, const std::string& value, bool persist) {
    const std::scoped_lock lock(m_lock);
    return m_client->setValue(key, value, persist);
}

bool HomePrefsManager::saveAllPrefs() {
    const std::scoped_lock lock(m_lock);
    return m_client->save();
}

}  // namespace RoriZazurOZ
