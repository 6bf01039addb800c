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

// Waits while the mutex is being created or destroyed, which takes a system call or two, then replaces the state with
// what `next` makes of it, in one step. Returns the state that `next` was given.
template <typename Next>
std::uint32_t update(std::atomic<std::uint32_t>& state, std::uint32_t changing, Next next) {
    std::uint32_t seen = state.load();
    for (;;) {
        if ((seen & changing) != 0) {
            std::this_thread::yield();
            seen = state.load();
        } else if (state.compare_exchange_weak(seen, next(seen))) {
            return seen;
        }
    }
}

}  // namespace

bool PlatformLock::init() {
    const std::uint32_t seen = update(m_state, kChanging, [](std::uint32_t state) {
        if ((state & kInitialised) != 0) {
            return state & ~kDeleteAsked;  // a deletion still waiting for its last user is called off
        }
        if ((state & kUsers) != 0) {
            return state | kInitialised;  // in use as it stands, which is a mutex of the same kind already
        }
        return kChanging;
    });
    if ((seen & (kInitialised | kUsers)) == 0) {
        create();
        m_state = kInitialised;
    }
    return true;
}

void PlatformLock::deleteLock() {
    const std::uint32_t seen = update(m_state, kChanging, [](std::uint32_t state) {
        if ((state & kInitialised) == 0) {
            return state;
        }
        return (state & kUsers) != 0 ? state | kDeleteAsked : kChanging;
    });
    if ((seen & kInitialised) != 0 && (seen & kUsers) == 0) {
        destroy();
        m_state = 0;
    }
}

void PlatformLock::acquireLock() {
    update(m_state, kChanging, [](std::uint32_t state) { return state + 1; });
    exitOnError(pthread_mutex_lock(&m_mutex), kAcquireFailed);
    TavikUtils::HeldLocks::entered();
}

void PlatformLock::freeLock() {
    exitOnError(pthread_mutex_unlock(&m_mutex), kFreeFailed);
    TavikUtils::HeldLocks::left();
    const auto isLastAfterADelete = [](std::uint32_t state) {
        return (state & kUsers) == 1 && (state & kDeleteAsked) != 0;
    };
    const std::uint32_t seen = update(
        m_state, kChanging, [&](std::uint32_t state) { return isLastAfterADelete(state) ? kChanging : state - 1; });
    if (isLastAfterADelete(seen)) {
        destroy();
        m_state = 0;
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
