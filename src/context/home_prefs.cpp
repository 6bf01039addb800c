/*
 * Holds six preferences in memory and reconciles them with the host's service. A change first
 * reloads everything, then computes the new value, stores it and posts it under one hold of the
 * lock. Per key, a change counter and a count of posts on their way tell a reload which answers
 * are out of date; a reset counter tells a change that its reloaded values were wiped. The
 * position of a key in the table below is also its index in those arrays.
 */
#include "context/home_prefs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "context/guide_steps.h"
#include "utils/held_locks.h"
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
static_assert(kPreferences.size() == HomePrefsManager::kKeyCount);

// An unknown key yields the table's size: "NotificationsExist" gives 4, and a key that is not
// listed gives 6, which equals kKeyCount.
std::size_t indexOf(const std::string& key) {
    return static_cast<std::size_t>(std::ranges::find(kPreferences, key, &Preference::key) - kPreferences.begin());
}

}  // namespace

bool HomePrefsStructure::resetPrefsStructure() {
    for (const auto& [key, defaultValue] : kPreferences) {
        // Going through setValue also empties the set of ignored ids, which writing to the map
        // directly would leave filled.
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

// Keeps two forms in step: the text exactly as given, and a set for lookups. For ",a,b" the text
// stays ",a,b" while the set holds a and b.
void HomePrefsStructure::setIgnoredUpdatesList(const std::string& list) {
    m_ignoredUpdates.clear();
    for (std::string& id : StringUtils::Split(list, ",")) {
        if (!id.empty()) {
            m_ignoredUpdates.insert(std::move(id));
        }
    }
    m_values[kPrefIgnoredUpdates] = list;
}

// Builds a new text and changes nothing here. With ",a,b" stored, adding c gives "a,b,c"; an empty
// id gives just "a,b".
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
    const TavikUtils::Hold lock(m_lock);
    return m_prefs;
}

bool HomePrefsManager::checkIfUpdateIgnored(const std::string& id) const {
    const TavikUtils::Hold lock(m_lock);
    return m_prefs.checkIfUpdateIgnored(id);
}

std::string HomePrefsManager::getIgnoredUpdatesString() const {
    const TavikUtils::Hold lock(m_lock);
    return m_prefs.getIgnoredUpdatesString();
}

bool HomePrefsManager::resetPrefs() {
    const TavikUtils::Hold lock(m_lock);
    // Tells a change in progress that the values it has reloaded are gone. The per-key change
    // counters stay as they are, so a reload under way may still fill in its answers.
    ++m_resets;
    return m_prefs.resetPrefsStructure();
}

// The service is asked with no lock held. A reset meanwhile does not stand in the way of the answers: the service
// kept its values, and the reload is what brings them back.
HomePrefsStructure HomePrefsManager::GetAllPrefs() {
    struct Question {
        std::string defaultValue;
        std::uint64_t changes = 0;
        bool bOnItsWay = false;
    };
    std::array<Question, kKeyCount> questions;
    {
        const TavikUtils::Hold lock(m_lock);
        for (std::size_t i = 0; i < kKeyCount; ++i) {
            // Taken before the first question goes out; looking at the posts only afterwards would
            // miss one that was delivered in between, although the answer may predate it.
            questions[i] = {m_prefs.value(kPreferences[i].key), m_changes[i], m_posted[i].onTheirWay > 0};
        }
    }
    std::array<std::string, kKeyCount> replies;
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        replies[i] = getPref(kPreferences[i].key, questions[i].defaultValue);
    }
    const TavikUtils::Hold lock(m_lock);
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        // If the counter stood at 2 when the question was put and is 3 now, the answer is older
        // than memory and is dropped.
        if (m_changes[i] != questions[i].changes) {
            continue;  // memory has a later value than the question
        }
        // Say "1" was posted for a step and a reset then put memory back to "0". The service may
        // still answer "0", so the posted "1" is restored instead.
        if (questions[i].bOnItsWay) {
            m_prefs.setValue(kPreferences[i].key, m_posted[i].lastValue);  // what the service holds once it has it
        } else if (replies[i] != "Failure") {
            m_prefs.setValue(kPreferences[i].key, replies[i]);
        }
    }
    return m_prefs;
}

void HomePrefsManager::updatePref(const std::string& key, const std::string& value) {
    change(key, [value](const HomePrefsStructure&) { return value; });
}

void HomePrefsManager::ignoreUpdate(const std::string& id) {
    change(kPrefIgnoredUpdates, [id](const HomePrefsStructure& prefs) { return prefs.ignoredUpdatesWith(id); });
}

void HomePrefsManager::change(const std::string& key, ValueFrom valueFrom) {
    const std::size_t index = indexOf(key);
    // A key outside the table is dropped here, before it could index the arrays.
    if (index == kKeyCount) {
        return;
    }
    if (!TavikUtils::HeldLocks::mayCallHost()) {
        // A click, say, or a page of the timeline holds the notification manager's lock, and the reload asks the
        // service.
        TavikUtils::HeldLocks::afterRelease([this, key, valueFrom = std::move(valueFrom)] { change(key, valueFrom); });
        return;
    }
    // A change is made on the values as reloaded, never on the defaults that a reset put back meanwhile.
    for (std::uint64_t resets = resetCount();; resets = resetCount()) {
        // Called for its effect on memory. The reset count was read before it and is compared
        // under the lock that also covers the write: if it went from 4 to 5, the reload is
        // repeated.
        GetAllPrefs();
        const TavikUtils::Hold lock(m_lock);
        if (m_resets != resets) {
            continue;
        }
        // Checked after the reload, so that a skip known only to the service counts too.
        if (findGuideStep(&GuideStep::prefKey, key) != nullptr && m_prefs.value(key) == kStepSkipped) {
            return;
        }
        m_prefs.setValue(key, valueFrom(m_prefs));
        // Marks reloads already under way as out of date for this key. Storing, counting and
        // posting under one hold also keeps the posts in the order of the changes.
        ++m_changes[index];
        postLocked(index);
        return;
    }
}

std::uint64_t HomePrefsManager::resetCount() const {
    const TavikUtils::Hold lock(m_lock);
    return m_resets;
}

bool HomePrefsManager::saveNonDefaultValuesAfterLoad() {
    const TavikUtils::Hold lock(m_lock);
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        // Memory does not change here, so the change counter is left alone; only the post is
        // recorded.
        if (m_prefs.value(kPreferences[i].key) != kPreferences[i].defaultValue) {
            postLocked(i);
        }
    }
    return true;
}

void HomePrefsManager::postLocked(std::size_t index) {
    Posted& posted = m_posted[index];
    posted.lastValue = m_prefs.value(kPreferences[index].key);
    // Counted before posting, so that a quick delivery cannot take the count below zero. The
    // callback lowers it without the lock, and its reference stays valid because the array never
    // moves within the manager.
    ++posted.onTheirWay;
    m_client->postValue(kPreferences[index].key, posted.lastValue, true, [&posted] { --posted.onTheirWay; });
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
