#pragma once

#include <functional>
#include <mutex>
#include <utility>

namespace TavikUtils {

// Counts, for each thread, the module's locks that it holds, so that the module can tell when it may call the host:
// no call to the host leaves the module while the calling thread holds one of them.
//
// Every lock of the module that can be held while something is sent is one of the counted kinds below (or counts
// itself, as NativeCriticalSection does). When a thread lets go of the last one it held, the release hook runs on
// that thread, with nothing held; the frame sets it to send what was queued for the host meanwhile.
namespace HeldLocks {

void entered() noexcept;
// Runs the release hook when it lets go of the last lock, so it may call the host, and throw. Not while the thread is
// being ended (platform/thread_end.h): what it queued is then left to other threads. Not while it is quiet either: the
// quiet hook runs instead.
void left();
int count() noexcept;
// Whether the calling thread may call the host now: it holds no lock and is not quiet.
bool mayCallHost() noexcept;

// Set once, before any lock is taken for the host's sake. The release hook throws nothing but the unwinding of a thread
// that the host ends inside it; the quiet hook calls no host and throws nothing.
using ReleaseHook = void (*)();
void setReleaseHooks(ReleaseHook hook, ReleaseHook quietHook) noexcept;

// While one lives, the calling thread calls no host, for it may be where the host must not end it: in a destructor or
// another frame that cannot unwind, or with a joinable thread on its stack, whose destruction would end the process.
// What it sends or logs meanwhile waits as it would under a lock; letting go of its last lock, and the end of the
// outermost Quiet with no lock held, run the quiet hook, which hands what is queued for the host to another thread. Its
// own held-back work runs at its next release, or its next such work, once it may call the host again.
class Quiet {
public:
    Quiet() noexcept;
    ~Quiet();
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
};

// Runs `work` on this thread once it holds no lock, after the release hook: at once if it holds none now. Work that
// throws is dropped; work left when the thread is ended is not run.
void afterRelease(std::function<void()> work);
// The same, but before what `afterRelease` holds, in the order given: for a call to the host whose place among the
// thread's other such calls matters, as a log line's does.
void whenFree(std::function<void()> work);
// Runs at once what `whenFree` holds back, if the thread may call the host now: for a call of that kind that does not
// wait, so that it keeps its place behind them, also when it comes from inside the release hook, or after a quiet
// stretch.
void catchUp();

}  // namespace HeldLocks

// Holds one of the counted locks below for a scope, as std::unique_lock does; take them only with it. Since letting go
// of the last lock may call the host, and the host may end the thread inside that call, its destructor may throw, and
// the standard guards' destructors may not: an ending thread that unwinds through one of those ends the process. A
// thread that is being ended calls the host no more, so the destructors that its unwinding runs throw nothing.
template <typename Lock>
class [[nodiscard]] Hold {
public:
    explicit Hold(Lock& lock) : m_lock(lock) {
        m_lock.lock();
        m_bOwns = true;
    }
    Hold(Lock& lock, std::defer_lock_t) noexcept : m_lock(lock) {}
    ~Hold() noexcept(false) {
        if (std::exchange(m_bOwns, false)) {
            m_lock.unlock();
        }
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    void lock() {
        m_lock.lock();
        m_bOwns = true;
    }
    bool try_lock() {
        m_bOwns = m_lock.try_lock();
        return m_bOwns;
    }
    // Marked free first, so that a hook that throws does not let go of the lock twice.
    void unlock() {
        m_bOwns = false;
        m_lock.unlock();
    }
    bool owns_lock() const noexcept { return m_bOwns; }

private:
    Lock& m_lock;
    bool m_bOwns = false;
};

// A standard mutex that is counted while held. Not for use with a condition variable, whose wait would run the
// release hook from inside the wait.
template <typename Mutex>
class Counted {
public:
    void lock() {
        m_mutex.lock();
        HeldLocks::entered();
    }
    bool try_lock() {
        if (!m_mutex.try_lock()) {
            return false;
        }
        HeldLocks::entered();
        return true;
    }
    void unlock() {
        m_mutex.unlock();
        HeldLocks::left();
    }

private:
    Mutex m_mutex;
};

using Mutex = Counted<std::mutex>;
using RecursiveMutex = Counted<std::recursive_mutex>;

}  // namespace TavikUtils
