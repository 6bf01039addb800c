/*
 * Decides the fate of each awaited marker from log lines. `expect` notes the number of loads so
 * far, `see` counts further loads and marks refusals, and `waitForFate` blocks until either
 * decides. The atomic count lets `see` return without the lock while nothing is awaited.
 */
#include "host/marker_watch.h"

#include "host/journal.h"

namespace host {
namespace {

// What the module logs as a session begins to load, and as it refuses a notification.
constexpr const char* kLoadStarts = "Starting load operations";
constexpr const char* kRefused = "Notification ignored";

}  // namespace

void MarkerWatch::see(const LogLine& line) {
    if (!isWatching()) {
        return;
    }
    const bool bLoad = line.matches(kLoadStarts);
    const bool bRefusal = line.matches(kRefused);
    if (!bLoad && !bRefusal) {
        return;
    }
    const std::scoped_lock lock(m_mutex);
    if (bLoad) {
        ++m_loads;
    }
    for (auto& [marker, fate] : m_awaited) {
        fate.bRefused = fate.bRefused || (bRefusal && line.matches("NotificationID : " + marker));
    }
    m_changed.notify_all();
}

void MarkerWatch::expect(const std::string& marker) {
    const std::scoped_lock lock(m_mutex);
    // With 3 loads so far, the fourth decides against the marker unless a refusal came too.
    m_awaited[marker] = {.loadsBefore = m_loads};
    m_awaitedCount = m_awaited.size();
}

bool MarkerWatch::waitForFate(const std::string& marker) {
    std::unique_lock lock(m_mutex);
    // A map reference survives the insertion and erasure of other markers during the wait.
    const Fate& fate = m_awaited.at(marker);
    const bool bDecided =
        m_changed.wait_for(lock, kWaitLimit, [&] { return fate.bRefused || m_loads > fate.loadsBefore; });
    // Copied first, since the erase ends `fate`.
    const bool bRefused = fate.bRefused;
    m_awaited.erase(marker);
    m_awaitedCount = m_awaited.size();
    if (!bDecided) {
        throw Missing("the module's refusal of " + marker);
    }
    return bRefused;
}

}  // namespace host
