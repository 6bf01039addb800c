// The module's threads that a reset has asked to end, and what they may still be using, until they are joined.
//
// A reset may run on one of the threads that it stops, when the host answers that thread's call by calling back in,
// and its thread may hold locks further up its stack. So a reset never joins: it asks each thread to end and hands
// it over here. `joinAll` joins them where the caller holds no lock and is inside no call to the host: after a reset
// on the host's thread, in `finalize`, and at process exit. Thread-safe.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "utils/held_locks.h"

namespace RoriZazurOZ {

class JobManager;

class RetiredThreads {
public:
    RetiredThreads() = default;
    RetiredThreads(const RetiredThreads&) = delete;
    RetiredThreads& operator=(const RetiredThreads&) = delete;
    // Joins what is left; the process is ending.
    ~RetiredThreads();

    // Each has been asked to end, and woken if it waits.
    void add(std::thread thread);
    void add(std::unique_ptr<JobManager> pool);
    // `release` runs once every thread handed over until now has ended. It frees what those threads may still use.
    void addAfterJoins(std::function<void()> release);

    // Joins all that was handed over, then runs the releases. Does nothing, and returns false, inside a call to the
    // host. A thread that calls it is never joined by it.
    bool joinAll();
    bool hasPools() const;

private:
    mutable TavikUtils::Mutex m_lock;                  // a leaf
    std::vector<std::thread> m_threads;                // guarded by m_lock
    std::vector<std::unique_ptr<JobManager>> m_pools;  // guarded by m_lock
    std::vector<std::function<void()>> m_releases;     // guarded by m_lock
};

}  // namespace RoriZazurOZ
