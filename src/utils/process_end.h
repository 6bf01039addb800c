// The end of the process, whichever thread ends it and whatever the others are doing at that moment.
//
// A host may end the process from any thread: by `exit()` inside one of the module's callbacks, on a thread of its own
// or of the module's, or by returning from `main`, with or without `finalize` first. The thread that ends it may be
// the very one that another thread's call to the host waits for. So at the end of the process the module waits for no
// thread that is held: one whose innermost call is a call to the host, or that waits for a thread that is held (a join,
// or a lock whose holder is held). Every call to the host, every call of the host's into the module and every such
// wait is registered here. Once the end has begun:
//   - no thread enters a call to the host or a call into the module, and no thread of the module starts;
//   - a thread whose call to the host returns goes no further into the module: it waits until the process is gone;
//   - `join` joins a thread once it has ended, and leaves one that is held, which ends with the process;
//   - `awaitCallsIn` waits until every call into the module that is not held has returned, so that nothing of the
//     module runs once the exit handler has: the libraries' own exit-time clean-ups come after it;
//   - what a held thread may still reach is not destroyed: `keepForGood` takes what would otherwise be freed.
// What this unit keeps is never destroyed, and the end is never undone. Thread-safe.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

namespace TavikUtils::process_end {

// Begins the end of the process, for good. For the module's own exit handler.
void begin();
bool hasBegun();

// Registers the calling thread as inside a call to the host while it lives. Once the end has begun none is entered:
// the object then tests false and the call must not be made.
class HostCall {
public:
    HostCall();
    // Leaves the call also while the thread's stack is unwound by force (platform/thread_end.h), which lets it end.
    ~HostCall();
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

    explicit operator bool() const { return m_bEntered; }
    // Called once the host has returned: parks the thread for good if the end has begun meanwhile.
    void returned();

private:
    bool m_bEntered = false;
    bool m_bLeft = false;
    bool m_bWasInHost = false;  // the thread's innermost call before this one
};

// Registers the calling thread as at work inside the module, in a call of the host's, while it lives: the host may call
// in again from inside a call to the host, and the thread is then at work in the module once more. Once the end has
// begun none is entered: the object then tests false and the call must return at once, touching nothing.
class CallIn {
public:
    CallIn();
    ~CallIn();
    CallIn(const CallIn&) = delete;
    CallIn& operator=(const CallIn&) = delete;

    explicit operator bool() const { return m_bEntered; }

private:
    bool m_bEntered = false;
    bool m_bWasInHost = false;
};

// For the module's exit handler, once the end has begun: waits until each call of the host's into the module has
// returned or is held, but for one on the calling thread. A call that waits for nothing but the module's own work thus
// ends before the process does.
void awaitCallsIn();
// Whether the calling thread is inside a call to the host, where the host may have called the module again.
bool isInsideHostCall();

// Registers that the calling thread waits for `other` while it lives. An empty id registers nothing.
class Waiting {
public:
    explicit Waiting(std::thread::id other);
    ~Waiting();
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    std::thread::id m_other;
};

// Whether `thread` is inside a call to the host, or waits for a thread that is, however indirectly, or is one of
// several threads that wait for each other.
bool isHeld(std::thread::id thread);

// The bookkeeping of the threads that `spawn` starts: they count as running until their function has returned.
void startedRunning(std::thread::id thread);
void stoppedRunning();
std::unique_lock<std::mutex> lockRegistry();

// Starts a thread of the module's own, as std::thread does. Throws std::system_error as it does, and also once the end
// has begun.
template <typename Function, typename... Arguments>
std::thread spawn(Function&& function, Arguments&&... arguments) {
    // The thread cannot register its end before it is registered as running: both need the registry, and so does
    // the beginning of the end.
    const std::unique_lock registry = lockRegistry();
    if (hasBegun()) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    std::thread thread(
        [](std::decay_t<Function> call, std::decay_t<Arguments>... values) {
            struct Running {
                ~Running() { stoppedRunning(); }
            } const running;
            std::invoke(std::move(call), std::move(values)...);
        },
        std::forward<Function>(function), std::forward<Arguments>(arguments)...);
    startedRunning(thread.get_id());
    return thread;
}

// Joins `thread`, and true; a thread cannot join itself, so the calling thread is detached instead, and false. Once
// the end has begun, a thread that is held is detached and left to the end of the process, and false.
bool join(std::thread& thread);

// A mutex whose holder is known, so that the end of the process can tell whether waiting for it is safe. A thread that
// waits for it is registered as waiting for its holder.
class HolderMutex {
public:
    void lock();
    bool try_lock();
    void unlock();
    // The same as `lock`, but once the end has begun it gives up, and returns false, when the holder is held or is the
    // calling thread itself.
    bool lockUnlessHeld();

private:
    bool take(bool bMayGiveUp);

    std::mutex m_mutex;  // held only to take or let go of it, never while it is held
    std::condition_variable m_free;
    std::thread::id m_holder;  // guarded by m_mutex; empty while it is free
};

// Sleeps for `duration`, or until the end of the process begins.
void pause(std::chrono::milliseconds duration);

// Keeps `value` undestroyed until the process is gone: for what a thread that is left at the end may still use.
void keepForGood(std::shared_ptr<void> value);
template <typename Value>
void keepForGood(Value value) {
    keepForGood(std::static_pointer_cast<void>(std::make_shared<Value>(std::move(value))));
}

}  // namespace TavikUtils::process_end
