#include "utils/held_locks.h"

#include <atomic>
#include <utility>
#include <vector>

#include "platform/thread_end.h"

namespace TavikUtils::HeldLocks {
namespace {

thread_local int t_held = 0;
thread_local std::vector<std::function<void()>> t_afterRelease;
std::atomic<ReleaseHook> g_releaseHook = nullptr;

void runAfterRelease() {
    while (t_held == 0 && !t_afterRelease.empty()) {
        for (std::function<void()>& work : std::exchange(t_afterRelease, {})) {
            try {
                work();
            } catch (...) {  // dropped, but for the end of the thread: see the header
                platform::thread_end::rethrowIfEnding();
            }
        }
    }
}

}  // namespace

void entered() noexcept {
    ++t_held;
}

void left() {
    if (--t_held == 0 && !platform::thread_end::isUnderway()) {
        if (const ReleaseHook hook = g_releaseHook.load(std::memory_order_acquire); hook != nullptr) {
            hook();
        }
        runAfterRelease();
    }
}

int count() noexcept {
    return t_held;
}

void setReleaseHook(ReleaseHook hook) noexcept {
    g_releaseHook.store(hook, std::memory_order_release);
}

void afterRelease(std::function<void()> work) {
    if (t_held == 0) {
        work();
        return;
    }
    t_afterRelease.push_back(std::move(work));
}

}  // namespace TavikUtils::HeldLocks
