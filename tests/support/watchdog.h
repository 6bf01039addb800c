#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace support {

// Ends the process when a call that it watches has not returned within its bound, after it has printed the call's
// name. A call that waits for ever, as in a deadlock, then fails its test at once with a non-zero code, and CTest need
// not wait for its own limit. The bound only keeps a broken run from hanging; it measures nothing.
//
//     const std::string reply = watchdog.call("SignInComplete from inside UpdateDock", kBound, [&] { ... });
//
// Any thread may watch calls, several at once. `end` stops watching; the destructor calls it.
class Watchdog {
public:
    static constexpr int kExitCode = 3;

    Watchdog();
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Watches the calling scope while it lives.
    class Watch {
    public:
        Watch(Watchdog& watchdog, std::string name, std::chrono::milliseconds bound);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        Watchdog& m_watchdog;
        int m_id;
    };

    template <typename Call>
    auto call(std::string name, std::chrono::milliseconds bound, Call call) {
        const Watch watch(*this, std::move(name), bound);
        return call();
    }

    // Joins the watching thread. Calls still under way are no longer watched.
    void end();

private:
    struct Watched {
        std::string name;
        std::chrono::milliseconds bound;
        std::chrono::steady_clock::time_point deadline;
    };

    int add(std::string name, std::chrono::milliseconds bound);
    void remove(int id);
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<int, Watched> m_watched;  // guarded by m_mutex
    int m_nextId = 0;                  // guarded by m_mutex
    bool m_bEnding = false;            // guarded by m_mutex
    std::thread m_thread;
};

}  // namespace support
