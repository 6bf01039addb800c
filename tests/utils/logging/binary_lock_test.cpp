#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

#include "support/eventually.h"
#include "utils/logging/logging_test.h"

namespace tavik {
namespace {

using support::eventually;

constexpr int kLockSemaphore = 1;
constexpr const char* kUsr1Pending = "SigPnd:\t0000000000000200";

// Runs `work` in a process that dies with this one.
pid_t spawn(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        work();
        _exit(0);
    }
    return child;
}

class BinaryLockTest : public LoggingTest {
protected:
    int lockState(int query) const { return semctl(semaphoreSetOf(livePath), kLockSemaphore, query); }
    bool someoneWaits() const {
        return eventually([&] { return lockState(GETNCNT) == 1; });
    }
};

TEST_F(BinaryLockTest, UsersShareOneSetAndTheLastRemovesIt) {
    BinaryLock first;
    BinaryLock second;
    EXPECT_FALSE(first.create(folder / "missing", kLogProjectId));
    EXPECT_FALSE(first.wait() || first.signal() || first.release());
    EXPECT_EQ(first.getReferenceCount(), -1);

    ASSERT_TRUE(first.create(livePath, kLogProjectId) && first.wait());
    ASSERT_TRUE(second.create(livePath, kLogProjectId) && second.create(livePath, kLogProjectId));
    EXPECT_EQ(first.getReferenceCount(), 2);
    EXPECT_FALSE(second.signal());
    EXPECT_TRUE(first.release() && first.finalize());

    EXPECT_EQ(second.getReferenceCount(), 1);
    EXPECT_TRUE(second.signal() && second.release() && second.finalize());
    EXPECT_EQ(semaphoreSetOf(livePath), -1);
}

TEST_F(BinaryLockTest, SetThatItsMakerNeverInitialisedIsUsable) {
    ASSERT_NE(semget(ftok(livePath.c_str(), kLogProjectId), 2, IPC_CREAT | IPC_EXCL | 0666), -1);
    BinaryLock lock;

    ASSERT_TRUE(lock.create(livePath, kLogProjectId));

    EXPECT_TRUE(lock.signal());
    EXPECT_FALSE(lock.signal());
}

TEST_F(BinaryLockTest, SignalDuringTheWaitLosesNoLine) {
    const auto handler = std::signal(SIGUSR1, [](int) {});
    const Registered target(folder.path(), "DLM.log");
    BinaryLock holder;
    ASSERT_TRUE(holder.create(livePath, kLogProjectId) && holder.wait());
    std::atomic<pid_t> writerId = 0;
    std::thread writer([&] {
        writerId = gettid();
        logger.info("patient");
    });
    EXPECT_TRUE(someoneWaits());

    pthread_kill(writer.native_handle(), SIGUSR1);
    // Ask the kernel whether it has arrived: a sanitizer may put the handler off.
    const std::string status = "/proc/self/task/" + std::to_string(writerId) + "/status";
    EXPECT_TRUE(eventually([&] { return support::readFile(status).find(kUsr1Pending) == std::string::npos; }));
    holder.release();
    writer.join();

    std::signal(SIGUSR1, handler);
    EXPECT_THAT(linesOf(livePath), testing::ElementsAre("[INFO]|||||||patient"));
}

TEST_F(BinaryLockTest, KillingTheHolderFreesTheOtherProcess) {
    const Registered target(folder.path(), "DLM.log");
    const pid_t holder = spawn([&] {
        BinaryLock lock;
        if (lock.create(livePath, kLogProjectId) && lock.wait()) {
            pause();
        }
    });
    ASSERT_GT(holder, 0);
    EXPECT_TRUE(eventually([&] { return lockState(GETVAL) == 0; }));
    std::thread writer([&] { logger.info("freed"); });
    EXPECT_TRUE(someoneWaits());
    EXPECT_THAT(linesOf(livePath), testing::IsEmpty());

    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    writer.join();

    EXPECT_THAT(linesOf(livePath), testing::ElementsAre("[INFO]|||||||freed"));
    semctl(semaphoreSetOf(livePath), 0, IPC_RMID);  // the dead process still counts as a user
}

TEST_F(BinaryLockTest, ProcessesAndThreadsShareALogWithoutTornLines) {
    constexpr int kLinesEach = 200;
    // Too long for the stream's buffer, so each line takes several writes.
    const auto messageOf = [](char letter) { return std::string(20'000, letter); };
    const auto write = [&](char letter) {
        const std::string message = messageOf(letter);
        for (int line = 0; line < kLinesEach; ++line) {
            LoggingCore::getInstance()->log(kTestIdentifier, {.format = message.c_str()});
        }
    };
    const auto writeOnTwoThreads = [&](char first, char second) {
        const Registered target(folder.path(), "DLM.log", kLogLevelTrace);
        const std::jthread other(write, first);
        write(second);
    };
    BinaryLock gate;
    ASSERT_TRUE(gate.create(livePath, kLogProjectId) && gate.wait());
    const pid_t children[] = {spawn([&] { writeOnTwoThreads('a', 'b'); }), spawn([&] { writeOnTwoThreads('c', 'd'); })};
    EXPECT_TRUE(eventually([&] { return lockState(GETNCNT) == 2; }));

    gate.release();
    for (const pid_t child : children) {
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_EQ(status, 0);
    }

    const std::vector<std::string> lines = linesOf(livePath);
    for (const char letter : {'a', 'b', 'c', 'd'}) {
        EXPECT_EQ(std::ranges::count(lines, "[INFO]|||||||" + messageOf(letter)), kLinesEach);
    }
}

}  // namespace
}  // namespace tavik
