#include "utils/held_locks.h"

#include <atomic>
#include <utility>
#include <vector>

#include "platform/thread_end.h"
#include "utils/lasting.h"

namespace TavikUtils::HeldLocks {
namespace {

using TavikUtils::threadLasting;

thread_local int t_held = 0;
thread_local int t_quiet = 0;
// What waits until the thread may call the host.
struct HeldBack {
    std::vector<std::function<void()>> whenFree;
    std::vector<std::function<void()>> afterRelease;
};
HeldBack& heldBack() {
    return threadLasting<HeldBack>();
}
std::atomic<ReleaseHook> g_releaseHook = nullptr;
std::atomic<ReleaseHook> g_quietHook = nullptr;

void runQuietHook() {
    if (const ReleaseHook hook = g_quietHook.load(std::memory_order_acquire); hook != nullptr) {
        hook();
    }
}

void run(std::vector<std::function<void()>>& held) {
    while (t_held == 0 && !held.empty()) {
        for (std::function<void()>& work : std::exchange(held, {})) {
            try {
                work();
            } catch (...) {  // dropped, but for the end of the thread: see the header
                platform::thread_end::rethrowIfEnding();
            }
        }
    }
}

// What a quiet stretch held back goes first.
void runOrHold(std::vector<std::function<void()>>& held, std::function<void()> work) {
    if (mayCallHost()) {
        run(held);
        work();
        return;
    }
    held.push_back(std::move(work));
}

}  // namespace

void entered() noexcept {
    ++t_held;
}

void left() {
    if (--t_held == 0 && !platform::thread_end::isUnderway()) {
        if (t_quiet > 0) {
            runQuietHook();
            return;
        }
        // What the thread queued for the host goes at once, as it lets go, and then what it held back.
        if (const ReleaseHook hook = g_releaseHook.load(std::memory_order_acquire); hook != nullptr) {
            hook();
        }
        run(heldBack().whenFree);
        run(heldBack().afterRelease);
    }
}

int count() noexcept {
    return t_held;
}

bool mayCallHost() noexcept {
    return t_held == 0 && t_quiet == 0;
}

void setReleaseHooks(ReleaseHook hook, ReleaseHook quietHook) noexcept {
    g_releaseHook.store(hook, std::memory_order_release);
    g_quietHook.store(quietHook, std::memory_order_release);
}

Quiet::Quiet() noexcept {
    ++t_quiet;
}

Quiet::~Quiet() {
    if (--t_quiet == 0 && t_held == 0 && !platform::thread_end::isUnderway()) {
        runQuietHook();
    }
}

void afterRelease(std::function<void()> work) {
    runOrHold(heldBack().afterRelease, std::move(work));
}

void whenFree(std::function<void()> work) {
    runOrHold(heldBack().whenFree, std::move(work));
}

void catchUp() {
    if (mayCallHost() && !heldBack().whenFree.empty()) {
        run(heldBack().whenFree);
    }
}

}  // namespace TavikUtils::HeldLocks
