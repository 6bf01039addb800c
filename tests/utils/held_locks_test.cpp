// Letting go of the last lock runs the release hook, which may call the host; on a quiet thread the quiet hook runs in
// its place, so that a destructor or a frame with a joinable thread on it never calls the host.
#include "utils/held_locks.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

using TavikUtils::Hold;
using TavikUtils::HeldLocks::Quiet;

std::atomic<int> g_releases = 0;
std::atomic<int> g_quietReleases = 0;

TEST(HeldLocks, AQuietThreadRunsTheQuietHookInPlaceOfTheReleaseHook) {
    TavikUtils::HeldLocks::setReleaseHooks(
        +[] { ++g_releases; }, +[] { ++g_quietReleases; });
    TavikUtils::Mutex outer;
    TavikUtils::Mutex inner;
    {
        const Hold holdOuter(outer);
        { const Hold holdInner(inner); }
        EXPECT_EQ(g_releases, 0) << "the hook ran while a lock was still held";
    }
    EXPECT_EQ(g_releases, 1);
    EXPECT_TRUE(TavikUtils::HeldLocks::mayCallHost());

    bool bRan = false;
    {
        const Quiet quiet;
        EXPECT_FALSE(TavikUtils::HeldLocks::mayCallHost());
        { const Hold hold(outer); }
        EXPECT_EQ(g_releases, 1) << "a quiet release ran the release hook";
        EXPECT_EQ(g_quietReleases, 1);
        TavikUtils::HeldLocks::afterRelease([&] { bRan = true; });
        EXPECT_FALSE(bRan) << "a quiet thread ran what waits for it to be free";
    }
    EXPECT_EQ(g_quietReleases, 2) << "the quiet stretch ended without handing over what it queued";
    { const Hold hold(outer); }
    EXPECT_TRUE(bRan) << "what the quiet stretch held back did not run at the next release";
    EXPECT_EQ(g_releases, 2);
}

// exit() destroys the calling thread's thread_local objects before it runs the exit handlers, and the module's exit
// handler may run on a thread that was letting go of its last lock when the host ended the process inside the
// release hook, with work still held back: the handler's own releases must find that work gone with the thread's other
// thread_local objects, or whole, never half destroyed.
TavikUtils::Mutex g_lock;
std::atomic<bool> g_bExited = false;
std::atomic<int> g_heldBackRuns = 0;  // each adds 1 if it finds its text whole, else 100

void endTheProcessOnce() {
    if (!g_bExited.exchange(true)) {
        std::exit(0);
    }
}

void letGoInTheExitHandler() {
    { const Hold hold(g_lock); }
    std::_Exit(g_heldBackRuns < 100 ? 0 : 1);
}

TEST(HeldLocks, AnExitHandlerOnTheThreadThatEndsTheProcessFindsWhatWasHeldBackWhole) {
    EXPECT_EXIT(
        {
            std::atexit(letGoInTheExitHandler);
            TavikUtils::HeldLocks::setReleaseHooks(
                endTheProcessOnce, +[] {});
            const Hold hold(g_lock);
            for (int work = 0; work < 2; ++work) {
                TavikUtils::HeldLocks::afterRelease(
                    [text = std::string(64, 'x')] { g_heldBackRuns += text == std::string(64, 'x') ? 1 : 100; });
            }
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
