#include "jobs/platform_lock.h"

#include <cstdlib>
#include <thread>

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
    std::uint32_t state = m_state.load();
    for (;;) {
        if ((state & kChanging) != 0) {
            std::this_thread::yield();
            state = m_state.load();
        } else if ((state & kInitialised) != 0) {
            // Already created; a deletion still waiting for its last user is called off.
            if (m_state.compare_exchange_weak(state, state & ~kDeleteAsked)) {
                return true;
            }
        } else if ((state & kUsers) != 0) {
            // In use as it stands, which is a mutex of the same kind already.
            if (m_state.compare_exchange_weak(state, state | kInitialised)) {
                return true;
            }
        } else if (m_state.compare_exchange_weak(state, kChanging)) {
            create();
            m_state = kInitialised;
            return true;
        }
    }
}

void PlatformLock::deleteLock() {
    std::uint32_t state = m_state.load();
    for (;;) {
        if ((state & kChanging) != 0) {
            std::this_thread::yield();
            state = m_state.load();
        } else if ((state & kInitialised) == 0) {
            return;
        } else if ((state & kUsers) != 0) {
            if (m_state.compare_exchange_weak(state, state | kDeleteAsked)) {
                return;
            }
        } else if (m_state.compare_exchange_weak(state, kChanging)) {
            destroy();
            m_state = 0;
            return;
        }
    }
}

void PlatformLock::enter() {
    std::uint32_t state = m_state.load();
    for (;;) {
        if ((state & kChanging) != 0) {
            std::this_thread::yield();
            state = m_state.load();
        } else if (m_state.compare_exchange_weak(state, state + 1)) {
            return;
        }
    }
}

void PlatformLock::acquireLock() {
    enter();
    exitOnError(pthread_mutex_lock(&m_mutex), kAcquireFailed);
    TavikUtils::HeldLocks::entered();
}

void PlatformLock::freeLock() {
    exitOnError(pthread_mutex_unlock(&m_mutex), kFreeFailed);
    TavikUtils::HeldLocks::left();
    std::uint32_t state = m_state.load();
    for (;;) {
        if ((state & kUsers) == 1 && (state & kDeleteAsked) != 0) {
            if (m_state.compare_exchange_weak(state, kChanging)) {
                destroy();
                m_state = 0;
                return;
            }
        } else if (m_state.compare_exchange_weak(state, state - 1)) {
            return;
        }
    }
}

void PlatformLock::create() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    exitOnError(pthread_mutex_init(&m_mutex, &attributes), kInitFailed);
    pthread_mutexattr_destroy(&attributes);
}

void PlatformLock::destroy() {
    exitOnError(pthread_mutex_destroy(&m_mutex), kDeleteFailed);
    m_mutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
}

}  // namespace RoriZazurOZ
