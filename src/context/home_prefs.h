// The panel's own preferences: the guide's steps, whether the timeline has had entries, and the ignored app updates.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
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
//
// A change is posted to the service, so a reload's question can overtake it on its way: the service then answers with
// what it held before. A reload therefore takes the service's answer only for a key that had no change of the
// module's on its way when the question went out, and none made here since; for any other key memory keeps, or gets
// back, the module's latest value. Once everything posted has arrived, the service holds what memory holds.
class HomePrefsManager {
public:
    // Makes the client, once. It must come before any operation that talks to the service, and before other threads.
    void initPrefManager(const ExternalGatewayBase* gateway, const PrefsManagerClientInfo& info);
    PrefsManagerWrapper* client() { return m_client.get(); }

    // --- In memory, without a request.

    HomePrefsStructure GetDefaultPrefs() const;
    bool checkIfUpdateIgnored(const std::string& id) const;
    std::string getIgnoredUpdatesString() const;
    // Back to the defaults until the next reload; the service keeps its values. Always true.
    bool resetPrefs();

    // --- With the service.

    // Reloads every value and returns the result. A value that the service fails to give stays as it is, and so does
    // one that the module changed meanwhile or had a change of on its way (see above).
    HomePrefsStructure GetAllPrefs();
    // Reloads, then changes one value here and in the service. A skipped guide step is left alone. The service gets
    // the changes in the order in which they were made here, without being waited for. Called by a thread that holds
    // a lock, it does all that once the thread has let go of its last lock.
    void updatePref(const std::string& key, const std::string& value);
    // Likewise adds `id` to the ignored updates, to the list as it stands once reloaded, so that two ignores on two
    // threads at once keep both.
    void ignoreUpdate(const std::string& id);
    // Stores every value that differs from its default, likewise. Always true.
    bool saveNonDefaultValuesAfterLoad();

    // These go straight to the service, wait for it and leave the memory alone.
    std::string getPref(const std::string& key, const std::string& defaultValue) const;
    bool setPref(const std::string& key, const std::string& value, bool persist);
    bool saveAllPrefs();

    static constexpr std::size_t kKeyCount = 6;

private:
    // What the service is still to get of one key.
    struct Posted {
        std::atomic<int> onTheirWay = 0;  // changed under m_lock when posted, and without it when delivered
        std::string lastValue;            // guarded by m_lock
    };

    // The value that the key's change should have, given the values in memory.
    using ValueFrom = std::function<std::string(const HomePrefsStructure&)>;
    void change(const std::string& key, ValueFrom valueFrom);
    // Needs m_lock.
    void postLocked(std::size_t index);
    std::uint64_t resetCount() const;

    mutable TavikUtils::Mutex m_lock;  // a leaf; guards the next four, and is never held while the service is asked
    HomePrefsStructure m_prefs;
    std::uint64_t m_resets = 0;
    std::array<std::uint64_t, kKeyCount> m_changes{};  // by key: how often memory changed other than by a reload
    std::array<Posted, kKeyCount> m_posted;            // by key
    std::unique_ptr<PrefsManagerWrapper> m_client;     // made before there are other threads, and never changed after
};

}  // namespace RoriZazurOZ
