// The panel's own preferences: the guide's steps, whether the timeline has had entries, and the ignored app updates.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "context/prefs_client.h"
#include "utils/held_locks.h"

namespace RoriZazurOZ {

inline constexpr const char* kPrefNotificationsExist = "NotificationsExist";
// Product ids, joined by commas. An empty piece, which earlier versions wrote at the front, names nothing.
inline constexpr const char* kPrefIgnoredUpdates = "IgnoredUpdates";

// The values in memory, by preference key. A plain value without a lock.
class HomePrefsStructure {
public:
    HomePrefsStructure() { resetPrefsStructure(); }

    // Always true.
    bool resetPrefsStructure();

    // `key` is that of a guide step or one of the two above.
    const std::string& value(const std::string& key) const { return m_values.at(key); }
    void setValue(const std::string& key, const std::string& value);

    void setIgnoredUpdatesList(const std::string& list);
    std::string getIgnoredUpdatesString() const { return value(kPrefIgnoredUpdates); }
    bool checkIfUpdateIgnored(const std::string& id) const { return m_ignoredUpdates.contains(id); }
    // The list to store once `id` is ignored too, without empty pieces.
    std::string ignoredUpdatesWith(const std::string& id) const;

private:
    std::map<std::string, std::string> m_values;
    std::set<std::string> m_ignoredUpdates;
};

// Keeps the values in step with the host's preference service. Thread-safe: values are handed out as copies.
class HomePrefsManager {
public:
    // Makes the client, once. It must come before any operation that talks to the service, and before other threads.
    void initPrefManager(const ExternalGatewayBase* gateway, const PrefsManagerClientInfo& info);
    PrefsManagerWrapper* client() { return m_client.get(); }

    // --- In memory, without a request.

    HomePrefsStructure GetDefaultPrefs() const;
    bool checkIfUpdateIgnored(const std::string& id) const;
    std::string getIgnoredUpdatesString() const;
    std::string ignoredUpdatesWith(const std::string& id) const;
    // Back to the defaults; the service keeps its values. Always true.
    bool resetPrefs();

    // --- With the service.

    // Reloads every value and returns the result. One that the service fails to give stays as it is, and so does
    // every value when one changed here while the service was asked.
    HomePrefsStructure GetAllPrefs();
    // Reloads, then changes one value here and in the service. A skipped guide step is left alone. The service gets
    // the changes in the order in which they were made here, without being waited for. Called by a thread that holds
    // a lock, it does all that once the thread has let go of its last lock.
    void updatePref(const std::string& key, const std::string& value);
    // Stores every value that differs from its default, likewise. Always true.
    bool saveNonDefaultValuesAfterLoad();

    // These go straight to the service, wait for it and leave the memory alone.
    std::string getPref(const std::string& key, const std::string& defaultValue) const;
    bool setPref(const std::string& key, const std::string& value, bool persist);
    bool saveAllPrefs();

private:
    mutable TavikUtils::Mutex m_lock;  // a leaf; guards the next two, and is never held while the service is asked
    HomePrefsStructure m_prefs;
    std::uint64_t m_changes = 0;                    // how often m_prefs has changed other than by a reload
    std::unique_ptr<PrefsManagerWrapper> m_client;  // made before there are other threads, and never changed after
};

}  // namespace RoriZazurOZ
