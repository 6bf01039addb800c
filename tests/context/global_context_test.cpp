/*
 * Checks how the shared context opens and closes a session, with its stop token, download folder,
 * worker thread, job pool and announced counts. beginSession opens it, createSessionResources adds
 * the folder and makes the pool accept jobs, and the stop helper closes it by requesting the stop,
 * resetting and then joining the retired threads. Two tests keep other threads busy during that
 * close, which must neither block on them nor leave a worker behind. The last test needs no module
 * and looks at the counts alone.
 */
#include <filesystem>
#include <latch>
#include <memory>
#include <thread>

#include "context/context_test.h"
#include "jobs/job_base.h"
#include "notifications/core/notifications_manager.h"
#include "support/eventually.h"

namespace RoriZazurOZ {
namespace {

using Kind = ExpectedAppCounts::Kind;

// Workers are counted by this log text, so it has to match the module's wording exactly.
constexpr const char* kWorkerStarts = "Starting the worker thread...";

class Context : public ContextTest {
protected:
    static bool addJob(std::shared_ptr<JobBase> job) {
        // Held during the whole of addJob, so the Feeder job below competes for this lock while a
        // reset is under way.
        const auto lock = context().m_notificationsManager->lock();
        return context().addJob(std::move(job));
    }

    // As the processor stops a session: the reset hands the threads over, and they are joined outside every lock.
    static void stop(bool full) {
        context().requestStop();
        context().resetGlobalContext(full);
        context().retiredThreads().joinAll();
    }
};

TEST_F(Context, AResetEndsTheSessionAndOnlyAFullOneForgetsTheAnnouncedUpdates) {
    start();
    for (const bool full : {false, true}) {
        context().beginSession();
        context().createSessionResources();
        context().m_expectedAppCounts.announce(Kind::Updates, 1);
        // The token and the path are fetched before the stop, because afterwards the context gives
        // an empty path.
        const std::stop_token token = context().sessionStopToken();
        const std::string folder = context().downloadFolderPath();
        ASSERT_TRUE(std::filesystem::is_directory(folder));
        // With a file in it, the folder can only go if its contents are removed too.
        support::writeFile(folder + "/thumbnail.png", "image");
        EXPECT_FALSE(token.stop_requested());

        stop(full);
        EXPECT_TRUE(token.stop_requested());
        EXPECT_FALSE(context().CanContinueThread());
        EXPECT_FALSE(std::filesystem::exists(folder));
        EXPECT_EQ(context().downloadFolderPath(), "");
        // One update was announced, so a count of 1 is reached after the partial reset, but not
        // after the full one, which has forgotten it.
        EXPECT_EQ(context().m_expectedAppCounts.takeIfReached(1), !full);
    }
}

TEST_F(Context, RacingTriggersStartOneWorkerAndNoneOutlivesAReset) {
    constexpr int kTriggers = 4;
    constexpr size_t kSessions = 20;
    start();
    const size_t idleThreads = support::threadCount();

    for (size_t session = 1; session <= kSessions; ++session) {
        context().beginSession();
        // Makes sure that each thread has triggered at least once before the stop. They go on
        // triggering during the reset, which is the race to be tested.
        std::latch triggered(kTriggers);
        std::vector<std::jthread> triggers;
        triggers.reserve(kTriggers);
        for (int index = 0; index < kTriggers; ++index) {
            triggers.emplace_back([&triggered](const std::stop_token& done) {
                context().triggerWorkerThread();
                triggered.count_down();
                while (!done.stop_requested()) {
                    context().triggerWorkerThread();
                    std::this_thread::yield();
                }
            });
        }
        triggered.wait();
        stop(true);
        // Destroying a jthread requests its stop and joins it, which ends the loops above.
        triggers.clear();
        // With the session over, this trigger must start nothing, so the log still shows one start
        // per session.
        context().triggerWorkerThread();
        ASSERT_EQ(host.log.count(kWorkerStarts), session);
    }
    EXPECT_TRUE(support::eventually([&] { return support::threadCount() <= idleThreads; }));
}

TEST_F(Context, ThePoolRefusesJobsWhileAResetWaitsForARunningOne) {
    struct Idle : JobBase {
        bool processJob() override { return true; }
    };
    // Keeps taking the manager's lock to queue more, which must neither block the reset nor reach a dead pool.
    struct Feeder : JobBase {
        bool processJob() override {
            // From here on the test knows that the job is running and begins the reset. The job
            // keeps adding until it is refused.
            running.count_down();
            bRefused = support::eventually([this] { return !addJob(more); });
            return true;
        }
        std::shared_ptr<Idle> more = std::make_shared<Idle>();
        std::latch running{1};
        bool bRefused = false;
    };
    const auto feeder = std::make_shared<Feeder>();

    start();
    // Before the session has its resources a job is refused, and the same job can be added
    // afterwards.
    EXPECT_FALSE(addJob(feeder));
    context().createSessionResources();
    ASSERT_TRUE(addJob(feeder));
    feeder->running.wait();
    stop(true);
    // A plain bool is enough, as it is read only after stop has joined the job's thread.
    EXPECT_TRUE(feeder->bRefused);
}

TEST(ExpectedCounts, AreReachedOnceByTheSumOfBothKindsLessTheDropped) {
    ExpectedAppCounts counts;
    EXPECT_FALSE(counts.takeIfReached(5));
    counts.announce(Kind::Updates, 2);
    counts.dropOne(Kind::Updates);
    counts.announce(Kind::NewApps, 2);
    // Two updates less the dropped one plus two new apps make 3. So 2 is too few, 3 is reached and
    // taken, and a second 3 finds nothing.
    EXPECT_FALSE(counts.takeIfReached(2));
    EXPECT_TRUE(counts.takeIfReached(3));
    EXPECT_FALSE(counts.takeIfReached(3));
    counts.dropOne(Kind::NewApps);
    // With nothing announced, not even 0 counts as reached, also after a further drop.
    EXPECT_FALSE(counts.takeIfReached(0));
}

}  // namespace
}  // namespace RoriZazurOZ
