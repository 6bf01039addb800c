#include "support/watchdog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace support {

Watchdog::Watchdog() : m_thread([this] { run(); }) {}

Watchdog::~Watchdog() {
    end();
}

Watchdog::Watch::Watch(Watchdog& watchdog, std::string name, std::chrono::milliseconds bound)
    : m_watchdog(watchdog), m_id(watchdog.add(std::move(name), bound)) {}

Watchdog::Watch::~Watch() {
    m_watchdog.remove(m_id);
}

void Watchdog::end() {
    {
        const std::scoped_lock lock(m_mutex);
        m_bEnding = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

int Watchdog::add(std::string name, std::chrono::milliseconds bound) {
    const std::scoped_lock lock(m_mutex);
    const int id = m_nextId++;
    m_watched.emplace(id, Watched{std::move(name), bound, std::chrono::steady_clock::now() + bound});
    m_changed.notify_all();
    return id;
}

void Watchdog::remove(int id) {
    const std::scoped_lock lock(m_mutex);
    m_watched.erase(id);
}

void Watchdog::run() {
    std::unique_lock lock(m_mutex);
    while (!m_bEnding) {
        const auto earliest =
            std::ranges::min_element(m_watched, {}, [](const auto& entry) { return entry.second.deadline; });
        if (earliest == m_watched.end()) {
            m_changed.wait(lock);
            continue;
        }
        // A copy, since the call may return and take its entry along while this thread waits.
        const auto deadline = earliest->second.deadline;
        if (std::chrono::steady_clock::now() < deadline) {
            m_changed.wait_until(lock, deadline);
            continue;
        }
        std::fprintf(stderr, "\nwatchdog: did not return within %lld ms: %s\n",
                     static_cast<long long>(earliest->second.bound.count()), earliest->second.name.c_str());
        for (const auto& [id, watched] : m_watched) {
            if (id != earliest->first) {
                std::fprintf(stderr, "watchdog: still under way: %s\n", watched.name.c_str());
            }
        }
        std::fflush(nullptr);
        std::_Exit(kExitCode);
    }
}

}  // namespace support
