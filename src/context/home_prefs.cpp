#include "context/home_prefs.h"

#include <array>
#include <cstdint>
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
    ++m_changes;
    return m_prefs.resetPrefsStructure();
}

// The service is asked with no lock held. An answer is taken only if nothing here has changed since the question, so
// that a reload never undoes a change made meanwhile on another thread.
HomePrefsStructure HomePrefsManager::GetAllPrefs() {
    std::vector<std::string> defaults;
    std::uint64_t changes = 0;
    {
        const std::scoped_lock lock(m_lock);
        for (const Preference& preference : kPreferences) {
            defaults.push_back(m_prefs.value(preference.key));
        }
        changes = m_changes;
    }
    std::vector<std::string> replies;
    for (std::size_t i = 0; i < kPreferences.size(); ++i) {
        replies.push_back(getPref(kPreferences[i].key, defaults[i]));
    }
    const std::scoped_lock lock(m_lock);
    if (changes == m_changes) {
        for (std::size_t i = 0; i < kPreferences.size(); ++i) {
            if (replies[i] != "Failure") {
                m_prefs.setValue(kPreferences[i].key, replies[i]);
            }
        }
    }
    return m_prefs;
}

void HomePrefsManager::updatePref(const std::string& key, const std::string& value) {
    if (TavikUtils::HeldLocks::count() > 0) {
        // A click, say, or a page of the timeline holds the notification manager's lock, and the reload asks the
        // service.
        TavikUtils::HeldLocks::afterRelease([this, key, value] { updatePref(key, value); });
        return;
    }
    GetAllPrefs();
    const std::scoped_lock lock(m_lock);
    if (findGuideStep(&GuideStep::prefKey, key) != nullptr && m_prefs.value(key) == kStepSkipped) {
        return;
    }
    m_prefs.setValue(key, value);
    ++m_changes;
    m_client->postValue(key, value, true);
}

bool HomePrefsManager::saveNonDefaultValuesAfterLoad() {
    const std::scoped_lock lock(m_lock);
    for (const auto& [key, defaultValue] : kPreferences) {
        if (m_prefs.value(key) != defaultValue) {
            m_client->postValue(key, m_prefs.value(key), true);
        }
    }
    return true;
}

std::string HomePrefsManager::getPref(const std::string& key, const std::string& defaultValue) const {
    std::string value;
    m_client->getValue(key, defaultValue, value);
    return value;
}

bool HomePrefsManager::setPref(const std::string& key, const std::string& value, bool persist) {
    return m_client->setValue(key, value, persist);
}

bool HomePrefsManager::saveAllPrefs() {
    return m_client->save();
}

}  // namespace RoriZazurOZ
