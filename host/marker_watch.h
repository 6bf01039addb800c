#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "host/message.h"

namespace host {

// What `Host::settle` waits for in the module's log: the refusal of each of its markers, or a load that began first.
// It sees the lines that the log callback passes while a marker is awaited, whether or not the host records them, and
// keeps nothing of them but that. Thread-safe.
class MarkerWatch {
public:
    // Whether the log callback must pass its lines to `see`.
    bool isWatching() const { return m_awaitedCount > 0; }
    void see(const LogLine& line);

    // Call it before the marker is signalled.
    void expect(const std::string& marker);
    // True once the module has refused `marker`, false if a load began before it did. Either way it stops awaiting
    // the marker. Throws Missing after kWaitLimit.
    bool waitForFate(const std::string& marker);

private:
    struct Fate {
        size_t loadsBefore = 0;
        bool bRefused = false;
    };

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, Fate> m_awaited;   // by marker; guarded by m_mutex
    size_t m_loads = 0;                      // guarded by m_mutex
    std::atomic<size_t> m_awaitedCount = 0;  // spares the lines that nobody awaits the lock
};

}  // namespace host
