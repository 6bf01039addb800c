// What a reset hands over is joined and released in the order in which it came, whichever thread finishes it: the
// reaper, `finalize` from a thread of the host, or both at once.
#include "context/retired_threads.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "jobs/job_manager.h"
#include "support/eventually.h"
#include "support/function_job.h"
#include "utils/thread_stop.h"

namespace RoriZazurOZ {
namespace {

using support::eventually;

using Job = support::FunctionJob;

// Whether the thread waits in the kernel: on a lock, a condition or a join.
bool isAsleep(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'S';
}

// A pool whose job is at work when the pool is handed over, and goes on until it is let go: while one thread joins
// the pool, `finalize` from another must not run the release that came after it.
TEST(RetiredThreads, AReleaseWaitsForThePoolsHandedOverBeforeItWhoeverFinishesThem) {
    RetiredThreads retired;
    std::atomic<bool> bRunning = false;
    std::atomic<bool> bJoiningThePool = false;
    std::atomic<bool> bLetGo = false;
    std::atomic<bool> bJobDone = false;
    auto pool = std::make_unique<JobManager>();
    ASSERT_TRUE(pool->initJobManager());
    ASSERT_TRUE(pool->jobQueue().addMessageToQueue(std::make_shared<Job>([&] {
        bRunning = true;
        // The pool's stop comes only from the thread that destroys it.
        EXPECT_TRUE(eventually([] { return TavikUtils::threadStopRequested(); }));
        bJoiningThePool = true;
        bLetGo.wait(false);
        bJobDone = true;
    })));
    ASSERT_TRUE(eventually([&] { return bRunning.load(); }));  // a stopping pool does not start what is queued
    retired.add(std::move(pool));
    ASSERT_TRUE(eventually([&] { return bJoiningThePool.load(); }));

    std::atomic<bool> bReleased = false;
    std::atomic<bool> bJobDoneAtRelease = false;
    retired.addAfterJoins([&] {
        bJobDoneAtRelease = bJobDone.load();
        bReleased = true;
    });
    std::atomic<pid_t> finalizing = 0;
    std::thread host([&] {
        finalizing = static_cast<pid_t>(syscall(SYS_gettid));
        EXPECT_TRUE(retired.joinAll());
    });
    // Until the release has run, or the host's thread waits for what is under way.
    EXPECT_TRUE(eventually([&] { return bReleased || (finalizing != 0 && isAsleep(finalizing)); }));
    bLetGo = true;
    bLetGo.notify_all();
    host.join();

    EXPECT_TRUE(bReleased);
    EXPECT_TRUE(bJobDoneAtRelease) << "the release ran while the pool's job was still at work";
    EXPECT_TRUE(retired.isIdle());
}

}  // namespace
}  // namespace RoriZazurOZ
