/*
 * Tests a JobManager, a pool of five workers fed by its own queue. The fixture's blocking job
 * parks a worker until `release`, so a test can fill the pool, queue more work behind it and
 * decide when it moves on. Starting a running pool again succeeds, a failed start may be repeated,
 * but a stopped pool stays stopped.
 */
#include "jobs/job_manager.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/eventually.h"
#include "support/function_job.h"

namespace RoriZazurOZ {
namespace {

using support::eventually;

using Job = support::FunctionJob;

class JobPool : public testing::Test {
protected:
    // Frees parked workers even when a test ends early, before the members they use are destroyed.
    ~JobPool() override { release(); }

    // Keeps every worker in a job until `release`.
    void occupyAllWorkers() {
        ASSERT_TRUE(pool.initJobManager());
        // One blocking job for each worker: a parked worker cannot take a second, so `busy`
        // reaches 5 only when all five are held.
        queue(blocking, 5);
        ASSERT_TRUE(eventually([&] { return busy == 5; }));
    }

    void release() {
        // The flag must be set before the notification, since a waiter that wakes and still reads
        // false goes back to sleep.
        released = true;
        released.notify_all();
    }

    void queue(const std::shared_ptr<Job>& job, int times) {
        while (times-- > 0) {
            EXPECT_TRUE(pool.jobQueue().addMessageToQueue(job));
        }
    }

    std::atomic<bool> released{false};
    std::atomic<int> busy{0};
    std::atomic<int> counted{0};
    const std::shared_ptr<Job> blocking = std::make_shared<Job>([this] {
        ++busy;
        released.wait(false);
        --busy;
    });
    const std::shared_ptr<Job> counting = std::make_shared<Job>([this] { ++counted; });
    // Declared last, so it is destroyed before the counters and jobs that its workers use.
    JobManager pool;
};

TEST_F(JobPool, ABurstBehindBusyWorkersAllRuns) {
    occupyAllWorkers();
    EXPECT_TRUE(pool.initJobManager());
    queue(counting, 50);
    EXPECT_EQ(counted, 0);

    release();
    EXPECT_TRUE(eventually([&] { return counted == 50; }));
}

TEST_F(JobPool, AQueueWakesItsOwnPool) {
    JobManager other;
    ASSERT_TRUE(other.initJobManager());
    ASSERT_TRUE(pool.initJobManager());
    // Odd rounds use `other`, even ones `pool`. Each job must finish before the next is queued, so
    // a wake-up sent to the wrong pool would leave a round waiting.
    for (int round = 1; round <= 20; ++round) {
        (round % 2 == 0 ? pool : other).jobQueue().addMessageToQueue(counting);
        ASSERT_TRUE(eventually([&] { return counted == round; }));
    }
}

TEST_F(JobPool, StoppingFinishesRunningJobsAndDropsQueuedOnes) {
    occupyAllWorkers();
    queue(counting, 3);

    const auto stop = [&] {
        EXPECT_TRUE(pool.stopJobManager());
        // Either caller may return only after the running jobs have ended.
        EXPECT_EQ(busy, 0);
    };
    std::thread first(stop);
    std::thread second(stop);
    // Answered while the stop is still waiting for the jobs.
    EXPECT_TRUE(eventually([&] { return !pool.initJobManager(); }));
    release();
    first.join();
    second.join();

    EXPECT_FALSE(pool.initJobManager());
    EXPECT_EQ(counted, 0);
}

TEST_F(JobPool, WorkersOutliveJobsThatThrow) {
    const auto throwing = std::make_shared<Job>([] { throw std::runtime_error("failed"); });
    // Queued before the pool starts. Afterwards all five workers must still be there to take a
    // blocking job each.
    queue(throwing, 5);
    occupyAllWorkers();
    release();
    pool.stopJobManager();
}

TEST_F(JobPool, ReportsThatNoThreadWouldStartAndTriesAgain) {
    pthread_attr_t usual;
    pthread_attr_t impossible;
    ASSERT_EQ(pthread_getattr_default_np(&usual), 0);
    pthread_attr_init(&impossible);
    // Half the address space as stack size, which no thread can get, so each start fails.
    pthread_attr_setstacksize(&impossible, SIZE_MAX / 2 + 1);
    ASSERT_EQ(pthread_setattr_default_np(&impossible), 0);

    EXPECT_FALSE(pool.initJobManager());

    // The default holds for the whole process, so it is put back before threads are started again.
    pthread_setattr_default_np(&usual);
    pthread_attr_destroy(&usual);
    pthread_attr_destroy(&impossible);
    occupyAllWorkers();
}

TEST_F(JobPool, TheQueueIsFirstInFirstOut) {
    // The pool is never started here, so no worker takes jobs from under the test.
    MessageQueueJob& jobs = pool.jobQueue();
    EXPECT_FALSE(jobs.addMessageToQueue(nullptr));
    queue(counting, 1);
    queue(blocking, 2);

    std::shared_ptr<JobBase> taken;
    EXPECT_TRUE(jobs.getMessageFromQueue(taken));
    EXPECT_FALSE(jobs.clearQueue());
    EXPECT_FALSE(jobs.getMessageFromQueue(taken));
    // The failed call left `taken` as it was, still the job queued first.
    EXPECT_EQ(taken, counting);
}

}  // namespace
}  // namespace RoriZazurOZ
