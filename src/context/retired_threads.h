// The module's threads that a reset has asked to end, and what they may still be using, until they are joined.
//
// A reset may run on one of the threads that it stops, when the host answers that thread's call by calling back in, and
// its thread may hold locks further up its stack. A reset may also run on a thread of the host that one of those
// threads waits for: a host that runs its view on its main thread has a module thread's call wait there. So no reset
// joins, and no thread of the host waits here but the one in `finalize`. Whatever is handed over is finished by a
// reaper, a thread of the module's own that starts when something is handed over and ends once nothing is left, or by
// `joinAll`: the threads are joined, the pools destroyed, which joins their workers, and the releases run. One thread
// finishes at a time, in the order in which things came, so a release never runs before a thread or pool handed over
// ahead of it has ended, whichever thread finishes either. The next reaper joins the one before it. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "utils/held_locks.h"
#include "utils/process_end.h"

namespace RoriZazurOZ {

class JobManager;

class RetiredThreads {
public:
    RetiredThreads() = default;
    RetiredThreads(const RetiredThreads&) = delete;
    RetiredThreads& operator=(const RetiredThreads&) = delete;
    // Joins what is left; the process is ending. Inside a call to the host it leaves the threads running instead.
    ~RetiredThreads();

    // Each has been asked to end, and woken if it waits. Any thread may hand one over, also under a lock.
    void add(std::thread thread);
    void add(std::unique_ptr<JobManager> pool);
    // `release` runs once every thread handed over until now has ended. It frees what those threads may still use.
    void addAfterJoins(std::function<void()> release);

    // Waits until all that was handed over before the call has been joined and released, by the reaper or here, and
    // joins the reaper: for `finalize` from a thread of the host, and for the end of the process. What other threads
    // hand over meanwhile is not waited for, so that they cannot keep it: with `bRestart` a new reaper takes it up.
    // Does nothing, and returns false, inside a call to the host. A thread that calls it is never joined by it.
    bool joinAll(bool bRestart = true);
    bool hasPools() const;
    // Nothing is left to join or release, and no reaper is at it.
    bool isIdle() const;

private:
    struct Handed {
        std::vector<std::thread> threads;
        std::vector<std::unique_ptr<JobManager>> pools;
        std::vector<std::function<void()>> releases;

        bool empty() const { return threads.empty() && pools.empty() && releases.empty(); }
        std::size_t size() const { return threads.size() + pools.size() + releases.size(); }
    };

    // Needs m_lock. What it returns holds threads that are still joinable, and so does a thread that takes a reaper out
    // of its member: the host may not end such a thread, whose stack would destroy them, so it lets go of m_lock
    // quietly (utils/held_locks.h) and calls no host until it has joined them.
    Handed takeHanded();
    void startReaperIfIdle();
    // Needs m_finishLock and no other lock.
    void finish(Handed handed);
    void reap();

    mutable TavikUtils::Mutex m_lock;                  // a leaf
    std::vector<std::thread> m_threads;                // guarded by m_lock
    std::vector<std::unique_ptr<JobManager>> m_pools;  // guarded by m_lock
    std::vector<std::function<void()>> m_releases;     // guarded by m_lock
    std::thread m_reaper;                              // guarded by m_lock; the latest, running or ended
    std::thread m_previousReaper;                      // guarded by m_lock; the one before, until m_reaper takes it
    bool m_bReaping = false;                           // guarded by m_lock; m_reaper has not yet found nothing left
    std::uint64_t m_handedCount = 0;                   // guarded by m_lock; all that was ever handed over
    int m_joins = 0;                                   // guarded by m_lock; `joinAll` calls that wait for m_reaper

    // Held by the one thread that takes and finishes what was handed over, across the joins and the releases. Not a
    // counted lock: only the reaper and `joinAll` take it, with no other lock held, and nothing that they join takes
    // it.
    TavikUtils::process_end::HolderMutex m_finishLock;
    std::uint64_t m_doneCount = 0;  // guarded by m_finishLock; of m_handedCount, what has been joined or released
};

}  // namespace RoriZazurOZ
