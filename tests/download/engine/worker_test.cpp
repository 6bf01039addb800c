/*
 * Drives one WorkerThread over a real job pool, with jobs whose behaviour is a lambda. The test
 * thread gives the orders (run, resume, pause, cancel, stop) while the scripts run on the worker
 * and report back through the atomic m_runs. The tests check which job runs next, what a stop
 * leaves behind, and that an interrupted job returns to the pool.
 */
#include <atomic>
#include <functional>

#include <gtest/gtest.h>

#include "download/engine/interruptible_sleep.h"
#include "download/engine/worker_thread.h"
#include "support/eventually.h"

namespace brakk {
namespace {

constexpr JobKind kKind = JobKind::DOWNLOAD_JOB;

class ScriptedJob final : public BaseJob {
public:
    using Script = std::function<JobResult(ScriptedJob&)>;

    explicit ScriptedJob(Script script) : BaseJob(0), m_script(std::move(script)) {}

    JobResult execute(std::uint32_t /*threadIndex*/) override { return m_script(*this); }
    bool terminate() override { return stopJob(); }

    void waitForInterruption() const { sleepFor(std::chrono::hours(1), interruption()); }
    using BaseJob::setState;

private:
    Script m_script;
};

class Worker : public testing::Test {
protected:
    void add(ScriptedJob::Script script) { m_jobs.enqueueJob(std::make_unique<ScriptedJob>(std::move(script)), kKind); }

    JobPoolContainer m_jobs;
    std::atomic<int> m_runs = 0;
    // Declared last, so it is destroyed before the pool and the counter that it and its scripts
    // use.
    WorkerThread m_worker{kKind, m_jobs};
};

TEST_F(Worker, RetriesAFailedJobBeforeLaterOnesAndDropsAHopelessOne) {
    std::string order;
    // The length after the append is 1, 2, then 3: two failures and one success, hence "aaa".
    add([&](ScriptedJob&) { return (order += 'a').size() < 3 ? JobResult::JOB_FAILED : JobResult::JOB_DONE; });
    add([&](ScriptedJob& job) {
        order += 'b';
        // Both jobs return JOB_FAILED; the error state is what keeps this one from a second run.
        job.setState(JobState::ERROR_STATE);
        return JobResult::JOB_FAILED;
    });
    add([&](ScriptedJob&) {
        ++m_runs;
        return JobResult::JOB_DONE;
    });
    ASSERT_TRUE(m_worker.run() && m_worker.resume());

    // The third job counts after the others have written the plain string on the worker's thread,
    // so seeing 1 also means that `order` is complete.
    EXPECT_TRUE(support::eventually([&] { return m_runs == 1; }));
    m_worker.terminate();
    EXPECT_EQ(order, "aaab");
}

TEST_F(Worker, AStopWinsOverABackOffAndOverAResume) {
    add([&](ScriptedJob& job) {
        ++m_runs;
        job.waitForInterruption();
        job.setState(JobState::PAUSED_STATE);
        return JobResult::JOB_PAUSED;
    });
    ASSERT_TRUE(m_worker.run() && m_worker.resume());
    ASSERT_TRUE(support::eventually([&] { return m_runs == 1; }));

    m_worker.stop();

    ASSERT_TRUE(support::eventually([&] { return m_jobs.getJobCount(kKind) == 1; }));
    EXPECT_FALSE(m_worker.resume());
    EXPECT_EQ(m_worker.state(), WorkerThreadState::STOPPING);
}

// A request that got lost between two runs of the job would leave it waiting for an hour.
TEST_F(Worker, NoPauseOrCancelIsLostWhileAJobChangesHands) {
    add([&](ScriptedJob& job) {
        ++m_runs;
        job.waitForInterruption();
        job.setState(JobState::STOPPED_STATE);
        return JobResult::JOB_CANCELLED;
    });
    ASSERT_TRUE(m_worker.run());
    for (int round = 0; round < 300; ++round) {
        // Read before resume, so that a job that starts at once still counts as a new run.
        const int runs = m_runs;
        m_worker.resume();
        // Only each tenth round waits for the job to start; in the others the cancel and the pause
        // may come before, during or after the hand-over.
        if (round % 10 == 0) {
            ASSERT_TRUE(support::eventually([&] { return m_runs > runs; }));
        }
        m_worker.cancelCurrentJob();
        m_worker.pause();
        m_worker.waitUntilPaused();
        ASSERT_EQ(m_jobs.getJobCount(kKind), 1U);
    }
}

}  // namespace
}  // namespace brakk
