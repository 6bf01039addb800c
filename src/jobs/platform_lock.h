#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

namespace RoriZazurOZ {

// A recursive mutex that ends the process when the system refuses an operation on it. Take it with TavikUtils::Hold.
// It counts among the locks that the thread holds (utils/held_locks.h).
//
// Its owner calls `init` and `deleteLock`; the mutex works before, between and after them, so a message that arrives
// after shut-down cannot bring the host down. Since other threads may take it at any moment, even while `deleteLock`
// runs, the mutex is destroyed only while no thread holds it or waits for it: a `deleteLock` that finds it in use
// leaves that to the last thread that frees it.
class PlatformLock {
public:
    enum ExitStatus { kInitFailed = -21, kAcquireFailed = -22, kFreeFailed = -23, kDeleteFailed = -24 };

    PlatformLock() = default;
    PlatformLock(const PlatformLock&) = delete;
    PlatformLock& operator=(const PlatformLock&) = delete;

    // Does nothing the second time. Always true.
    bool init();
    // Does nothing without a matching `init`.
    void deleteLock();

    void acquireLock();
    void freeLock();

    void lock() { acquireLock(); }
    void unlock() { freeLock(); }

private:
    // m_state holds the number of threads that hold the mutex or wait for it, once for each time they took it, and
    // these flags.
    static constexpr std::uint32_t kInitialised = 1U << 31;  // created by `init` and not destroyed since
    static constexpr std::uint32_t kDeleteAsked = 1U << 30;  // the last thread to free it destroys it
    static constexpr std::uint32_t kChanging = 1U << 29;     // being created or destroyed: nobody may touch it
    static constexpr std::uint32_t kUsers = kChanging - 1;

    // Need kChanging set by this thread, with no users.
    void create();
    void destroy();

    std::atomic<std::uint32_t> m_state = 0;
    pthread_mutex_t m_mutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
};

}  // namespace RoriZazurOZ
