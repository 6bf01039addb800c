#pragma once

#include <functional>
#include <mutex>

namespace TavikUtils {

// Counts, for each thread, the module's locks that it holds, so that the module can tell when it may call the host:
// no call to the host leaves the module while the calling thread holds one of them.
//
// Every lock of the module that can be held while something is sent is one of the counted kinds below (or counts
// itself, as NativeCriticalSection does). When a thread lets go of the last one it held, the release hook runs on
// that thread, with nothing held; the frame sets it to send what was queued for the host meanwhile.
namespace HeldLocks {

void entered() noexcept;
void left() noexcept;
int count() noexcept;

// Set once, before any lock is taken for the host's sake. The hook must not throw.
using ReleaseHook = void (*)();
void setReleaseHook(ReleaseHook hook) noexcept;

// Runs `work` on this thread once it holds no lock, after the release hook: at once if it holds none now. Work that
// throws is dropped.
void afterRelease(std::function<void()> work);

}  // namespace HeldLocks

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
