#include "jobs/platform_lock.h"

#include <cstdlib>

#include "utils/held_locks.h"

namespace RoriZazurOZ {
namespace {

// Exit handlers are skipped: they would run among live threads, and might need the lock that has just failed.
void exitOnError(int error, PlatformLock::ExitStatus status) {
    if (error != 0) {
        std::_Exit(status);
    }
}

}  // namespace

bool PlatformLock::init() {
    if (!m_bInitialised) {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        exitOnError(pthread_mutex_init(&m_mutex, &attributes), kInitFailed);
        pthread_mutexattr_destroy(&attributes);
        m_bInitialised = true;
    }
    return true;
}

void PlatformLock::deleteLock() {
    if (m_bInitialised) {
        exitOnError(pthread_mutex_destroy(&m_mutex), kDeleteFailed);
        m_mutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
        m_bInitialised = false;
    }
}

void PlatformLock::acquireLock() {
    exitOnError(pthread_mutex_lock(&m_mutex), kAcquireFailed);
    TavikUtils::HeldLocks::entered();
}

void PlatformLock::freeLock() {
    exitOnError(pthread_mutex_unlock(&m_mutex), kFreeFailed);
    TavikUtils::HeldLocks::left();
}

}  // namespace RoriZazurOZ
