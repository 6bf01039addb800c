// Letting go of the last lock runs the release hook, which may call the host; on a quiet thread the quiet hook runs in
// its place, so that a destructor or a frame with a joinable thread on it never calls the host.
#include "utils/held_locks.h"

#include <atomic>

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

}  // namespace
