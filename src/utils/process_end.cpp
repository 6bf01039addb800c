#include "utils/process_end.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace TavikUtils::process_end {
namespace {

using namespace std::chrono_literals;

// How long a wait at the end of the process sleeps before it looks again, should a change not have woken it.
constexpr auto kLookAgain = 5ms;
// Longer chains of waits than this are taken for threads that wait for each other.
constexpr int kMostWaits = 64;

std::atomic<bool> g_bEnded = false;  // trivially destroyed, so it stands while the process ends
thread_local int t_hostCallDepth = 0;
// Whether the thread's innermost call is one to the host rather than one of the host's into the module. Written under
// the registry's mutex, as the thread's entry in `innermostInHost`.
thread_local bool t_bInHost = false;

struct Registry {
    std::mutex mutex;
    std::condition_variable changed;              // a thread ended, left a call or a wait, or the end began
    std::unordered_set<std::thread::id> running;  // guarded by mutex
    // Guarded by mutex. A thread keeps its entries once it has made a call, so that calls cost no allocation; the
    // system reuses the ids of ended threads, so there are about as many as threads ever ran at once.
    std::unordered_map<std::thread::id, bool> innermostInHost;   // whose innermost call is one to the host
    std::unordered_map<std::thread::id, int> callsIn;            // depth, for nested calls; 0 once all returned
    std::unordered_map<std::thread::id, std::thread::id> waits;  // guarded by mutex; one wait at a time
    std::vector<std::shared_ptr<void>> kept;                     // guarded by mutex
};

Registry& registry() {
    static Registry* const instance = new Registry;  // never destroyed: the end of the process uses it
    return *instance;
}

// Needs the registry's mutex.
bool isHeldLocked(const Registry& state, std::thread::id thread) {
    for (int hops = 0; hops < kMostWaits; ++hops) {
        if (const auto call = state.innermostInHost.find(thread); call != state.innermostInHost.end() && call->second) {
            return true;
        }
        const auto wait = state.waits.find(thread);
        if (wait == state.waits.end()) {
            return false;
        }
        thread = wait->second;
    }
    return true;
}

// Needs the registry's mutex. Makes `bInHost` the calling thread's innermost call.
void setInnermost(Registry& state, bool bInHost) {
    if (bInHost != t_bInHost) {
        state.innermostInHost[std::this_thread::get_id()] = bInHost;
        t_bInHost = bInHost;
    }
}

// Only the waits of the end of the process look at who is inside a call, waits or runs; before it, the only waiters
// are the pauses, which a change of that kind need not wake. Called after the change, under the registry's mutex or
// not: a wait that began after the end began saw the change or is woken here.
void notifyIfEnding(Registry& state) {
    if (g_bEnded) {
        state.changed.notify_all();
    }
}

[[noreturn]] void park() {
    // A cancellation would unwind into the module's frames, which this thread must not enter again.
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, nullptr);
    for (;;) {
        ::pause();
    }
}

}  // namespace

void begin() {
    Registry& state = registry();
    {
        const std::scoped_lock lock(state.mutex);
        g_bEnded = true;
    }
    state.changed.notify_all();
}

bool hasBegun() {
    return g_bEnded;
}

HostCall::HostCall() {
    Registry& state = registry();
    const std::scoped_lock lock(state.mutex);
    if (!g_bEnded) {
        m_bWasInHost = t_bInHost;
        setInnermost(state, true);
        ++t_hostCallDepth;
        m_bEntered = true;
    }
}

HostCall::~HostCall() {
    if (!m_bEntered || m_bLeft) {
        return;
    }
    Registry& state = registry();
    {
        const std::scoped_lock lock(state.mutex);
        setInnermost(state, m_bWasInHost);
        --t_hostCallDepth;
    }
    notifyIfEnding(state);
}

// Decided under the registry's mutex, so that the end either sees this thread inside the call, and it parks, or sees
// it gone from the call.
void HostCall::returned() {
    if (!m_bEntered) {
        return;
    }
    Registry& state = registry();
    {
        const std::scoped_lock lock(state.mutex);
        if (!g_bEnded) {
            setInnermost(state, m_bWasInHost);
            --t_hostCallDepth;
            m_bLeft = true;
        }
    }
    if (!m_bLeft) {
        park();
    }
    notifyIfEnding(state);
}

bool isInsideHostCall() {
    return t_hostCallDepth > 0;
}

CallIn::CallIn() {
    Registry& state = registry();
    const std::scoped_lock lock(state.mutex);
    if (!g_bEnded) {
        m_bWasInHost = t_bInHost;
        setInnermost(state, false);
        ++state.callsIn[std::this_thread::get_id()];
        m_bEntered = true;
    }
}

CallIn::~CallIn() {
    if (!m_bEntered) {
        return;
    }
    Registry& state = registry();
    {
        const std::scoped_lock lock(state.mutex);
        setInnermost(state, m_bWasInHost);
        --state.callsIn[std::this_thread::get_id()];
    }
    notifyIfEnding(state);
}

void awaitCallsIn() {
    Registry& state = registry();
    const std::thread::id self = std::this_thread::get_id();
    const auto atWork = [&] {
        return std::ranges::any_of(state.callsIn, [&](const auto& call) {
            return call.second > 0 && call.first != self && !isHeldLocked(state, call.first);
        });
    };
    std::unique_lock lock(state.mutex);
    while (atWork()) {
        state.changed.wait_for(lock, kLookAgain);
    }
}

Waiting::Waiting(std::thread::id other) : m_other(other) {
    if (m_other != std::thread::id{}) {
        Registry& state = registry();
        const std::scoped_lock lock(state.mutex);
        state.waits[std::this_thread::get_id()] = m_other;
    }
}

Waiting::~Waiting() {
    if (m_other != std::thread::id{}) {
        Registry& state = registry();
        {
            const std::scoped_lock lock(state.mutex);
            state.waits.erase(std::this_thread::get_id());
        }
        notifyIfEnding(state);
    }
}

bool isHeld(std::thread::id thread) {
    Registry& state = registry();
    const std::scoped_lock lock(state.mutex);
    return isHeldLocked(state, thread);
}

void startedRunning(std::thread::id thread) {
    registry().running.insert(thread);
}

void stoppedRunning() {
    Registry& state = registry();
    {
        const std::scoped_lock lock(state.mutex);
        state.running.erase(std::this_thread::get_id());
    }
    notifyIfEnding(state);
}

std::unique_lock<std::mutex> lockRegistry() {
    return std::unique_lock(registry().mutex);
}

bool join(std::thread& thread) {
    if (!thread.joinable()) {
        return true;
    }
    const std::thread::id id = thread.get_id();
    if (id == std::this_thread::get_id()) {
        thread.detach();
        return false;
    }
    const Waiting waiting(id);
    if (!g_bEnded) {
        thread.join();
        return true;
    }
    Registry& state = registry();
    std::unique_lock lock(state.mutex);
    while (state.running.contains(id)) {
        if (isHeldLocked(state, id)) {
            lock.unlock();
            thread.detach();
            return false;
        }
        state.changed.wait_for(lock, kLookAgain);
    }
    lock.unlock();
    thread.join();  // it has returned from its function, and has only its own end left to do
    return true;
}

void HolderMutex::lock() {
    static_cast<void>(take(false));
}

bool HolderMutex::lockUnlessHeld() {
    return take(true);
}

// The holder may change while the thread waits, so the wait is registered anew each time it looks.
bool HolderMutex::take(bool bMayGiveUp) {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock lock(m_mutex);
    while (m_holder != std::thread::id{}) {
        const std::thread::id holder = m_holder;
        if (bMayGiveUp && g_bEnded && (holder == self || isHeld(holder))) {
            return false;
        }
        const Waiting waiting(holder);
        m_free.wait_for(lock, kLookAgain);
    }
    m_holder = self;
    return true;
}

bool HolderMutex::try_lock() {
    const std::scoped_lock lock(m_mutex);
    if (m_holder != std::thread::id{}) {
        return false;
    }
    m_holder = std::this_thread::get_id();
    return true;
}

void HolderMutex::unlock() {
    {
        const std::scoped_lock lock(m_mutex);
        m_holder = std::thread::id{};
    }
    m_free.notify_one();
}

void pause(std::chrono::milliseconds duration) {
    Registry& state = registry();
    std::unique_lock lock(state.mutex);
    state.changed.wait_for(lock, duration, [] { return g_bEnded.load(); });
}

void keepForGood(std::shared_ptr<void> value) {
    Registry& state = registry();
    const std::scoped_lock lock(state.mutex);
    state.kept.push_back(std::move(value));
}

}  // namespace TavikUtils::process_end
