#pragma once

#include <pthread.h>

namespace RoriZazurOZ {

// A recursive mutex that ends the process when the system refuses an operation on it. Take it with TavikUtils::Hold.
// It counts among the locks that the thread holds (utils/held_locks.h).
//
// Its owner calls `init` and `deleteLock` while no thread is using it. It also works outside that span, so a message
// that arrives after shut-down cannot bring the host down.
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
    bool m_bInitialised = false;
    pthread_mutex_t m_mutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
};

}  // namespace RoriZazurOZ
