#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace host {

// A thread of the host's own that runs what it is handed, one task at a time and in order, as a host runs its view on
// its main thread: a call that another thread hands over waits there until the main thread has run it.
//
//     main.post([&] { host.send("SignedOut"); });              // runs later; returns at once
//     std::string reply = main.call([&] { return answer(); });  // waits for the main thread to run it
//
// Thread-safe. The destructor runs what is still handed over, then joins the thread.
class MainThread {
public:
    MainThread();
    ~MainThread();
    MainThread(const MainThread&) = delete;
    MainThread& operator=(const MainThread&) = delete;

    void post(std::function<void()> task);
    // Runs `task` on the main thread and returns its result; on the main thread itself it runs at once.
    std::string call(const std::function<std::string()>& task);

    bool isCurrent() const { return std::this_thread::get_id() == m_thread.get_id(); }
    // How many calls wait for the main thread now.
    size_t waitingCalls() const;

private:
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_tasks;  // guarded by m_mutex
    size_t m_waitingCalls = 0;                  // guarded by m_mutex
    bool m_bEnding = false;                     // guarded by m_mutex
    std::thread m_thread;
};

}  // namespace host
