#include "jobs/platform_lock.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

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
}

// Destroying a mutex that a thread holds or waits for is refused by the system, and would end the process; a delete
// that comes then leaves the mutex to its last user.
TEST(PlatformLock, ADeleteWhileItIsHeldWaitsForTheLastFree) {
    PlatformLock lock;
    lock.init();
    lock.acquireLock();
    lock.acquireLock();
    lock.deleteLock();
    lock.freeLock();
    lock.freeLock();
    expectRecursiveAndExclusive(lock);
    lock.init();
    lock.acquireLock();
    lock.deleteLock();
    lock.init();  // calls the delete off
    lock.freeLock();
    expectRecursiveAndExclusive(lock);
    lock.deleteLock();
}

// The module's process-wide locks are deleted by `finalize` while other threads of the host may go on sending, and
// threads of the module may take them meanwhile: none of it may end the process or let two threads in at once.
TEST(PlatformLock, DeletingAndCreatingItWhileOtherThreadsTakeItEndsNothing) {
    constexpr int kThreads = 3;
    constexpr int kRounds = 3000;
    PlatformLock lock;
    std::atomic<bool> bDone = false;
    std::atomic<long> entered = 0;
    long count = 0;
    std::vector<std::thread> takers;
    for (int taker = 0; taker < kThreads; ++taker) {
        takers.emplace_back([&] {
            while (!bDone) {
                const std::scoped_lock outer(lock);
                const std::scoped_lock inner(lock);
                ++count;
                ++entered;
            }
        });
    }
    for (int round = 0; round < kRounds || entered < kRounds; ++round) {
        lock.init();
        lock.deleteLock();
    }
    bDone = true;
    for (std::thread& taker : takers) {
        taker.join();
    }
    EXPECT_EQ(count, entered);
    expectRecursiveAndExclusive(lock);
}

}  // namespace
}  // namespace RoriZazurOZ
