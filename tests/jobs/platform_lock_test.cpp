#include "jobs/platform_lock.h"

#include <mutex>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace RoriZazurOZ {
namespace {

// Two threads count under the lock, each taking it twice.
void expectRecursiveAndExclusive(PlatformLock& lock) {
    constexpr int kRounds = 2000;
    int count = 0;
    const auto work = [&] {
        for (int round = 0; round < kRounds; ++round) {
            const std::scoped_lock outer(lock);
            const std::scoped_lock inner(lock);
            ++count;
        }
    };
    std::thread other(work);
    work();
    other.join();
    EXPECT_EQ(count, 2 * kRounds);
}

TEST(PlatformLock, LocksBeforeDuringAndAfterItsSpan) {
    PlatformLock lock;
    expectRecursiveAndExclusive(lock);
    EXPECT_TRUE(lock.init());
    expectRecursiveAndExclusive(lock);
    lock.deleteLock();
    expectRecursiveAndExclusive(lock);
}

TEST(PlatformLock, AnUnmatchedDeleteDoesNothing) {
    PlatformLock lock;
    // Destroying a held mutex would end the process.
    const auto deleteWhileHeld = [&] {
        const std::scoped_lock held(lock);
        lock.deleteLock();
    };
    deleteWhileHeld();
    lock.init();
    lock.deleteLock();
    deleteWhileHeld();
}

TEST(PlatformLockDeathTest, MisuseEndsTheProcessWithItsStatus) {
#ifdef __SANITIZE_THREAD__
    GTEST_SKIP() << "the thread sanitizer reports the misuse itself";
#endif
    PlatformLock lock;
    lock.init();
    EXPECT_EXIT(lock.freeLock(), testing::ExitedWithCode(233), "");
    EXPECT_EXIT((lock.acquireLock(), lock.deleteLock()), testing::ExitedWithCode(232), "");
}

}  // namespace
}  // namespace RoriZazurOZ
