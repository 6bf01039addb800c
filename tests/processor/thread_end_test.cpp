// A host may end a thread inside any of its callbacks: pthread_exit, as an interpreter that is exiting does to each
// thread that calls into it, or cancellation. The thread's stack then unwinds through the module. Each row has the
// host end one thread so, one of its own inside `processMessage` or one of the module's, inside a callback: the
// process must not abort, and the module must go on as if the thread had returned. A watchdog ends the process,
// naming the call, if one does not return in time.
#include <atomic>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "processor/processor_test.h"
#include "support/watchdog.h"

namespace processor_test {
namespace {

using namespace std::chrono_literals;
namespace channel = host::channel;

// The bound only tells a deadlock from a call that is merely under way, which on a crowded processor may take seconds:
// a deadlock never ends.
constexpr auto kCallBound = 30s;
// How long the thread may take to come to its callback, which a crowded processor can make long too.
constexpr auto kThreadComesBound = 120s;

constexpr const char* kFollower = "ada";

class ThreadEndedInside;

// The thread that ends, inside which callback, and what makes the module send it, once the panel is open and `prepare`
// has run. The provocation runs on a thread of the host's own: with `bHostThread` that is the one that ends,
// otherwise the first of the module's threads to send that callback.
struct EndedThread {
    const char* name;
    const char* message;
    const char* bodyHolds;
    void (ThreadEndedInside::*provoke)();
    bool bOpensFirst;
    bool bHostThread = false;
    void (ThreadEndedInside::*prepare)() = nullptr;
};

void PrintTo(const EndedThread& row, std::ostream* out) {
    *out << row.name;
}

class ThreadEndedInside : public ProcessorTest, public ::testing::WithParamInterface<EndedThread> {
public:
    void publishAFollower() { publish({follower(kFollower)}); }
    void clickTheFollower() { host.view.click(kFollower, 0); }
    // A click's analytics event is posted, and another thread that is sending may take it: the clicks go on until one
    // is sent on the clicking thread, which ends there.
    void clickTheFollowerUntilTheThreadEnds() {
        while (!m_bEnded) {
            clickTheFollower();
        }
    }
    // The ending sees each callback first; one that it lets go on reaches this hook.
    void ageAgainWhenAHostThreadSendsTheTimeStrings() {
        host.setHook("UpdateTimestamp", [this](const host::Message&) -> std::optional<std::string> {
            ageAgainInsideAHostThread();
            return std::nullopt;
        });
    }

protected:
    ThreadEndedInside() : ProcessorTest(/*bHttps=*/true) {}

    void endTheThreadOnce(const EndedThread& row) {
        host.endThreadInside([this, row](const host::Message& message) {
            const bool bOnIt =
                row.bHostThread ? std::this_thread::get_id() == m_provoker.load() : !host::ModuleLink::isCallingIn();
            return message.name == row.message && message.body.find(row.bodyHolds) != std::string::npos && bOnIt &&
                   !m_bEnded.exchange(true);
        });
    }

    void provoke(const EndedThread& row) {
        std::thread provoker([this, row] {
            m_provoker = std::this_thread::get_id();
            (this->*row.provoke)();
        });
        provoker.join();  // ended or not
    }

    support::Watchdog m_watchdog;
    std::atomic<bool> m_bEnded = false;
};

const EndedThread kThreads[] = {
    {"HostThreadInALoad", "GetLocaleForApplet", "", &ThreadEndedInside::reload, true, true},
    {"HostThreadInALoginJump", "OpenKyrJumpURL", "", &ThreadEndedInside::clickTheFollower, true, true,
     &ThreadEndedInside::publishAFollower},
    {"HostThreadInAnAnalyticsEvent", "vosk.analytics.wex.sendEvent", "",
     &ThreadEndedInside::clickTheFollowerUntilTheThreadEnds, true, true, &ThreadEndedInside::publishAFollower},
    {"Worker", "FreshTimelineNotification", "", &ThreadEndedInside::publishEntry, true},
    {"JobPool", "GetUserProfileXml", "", &ThreadEndedInside::publishAssetComment, true},
    {"Polling", "vosk.notifications", channel::kRequestsPage, &ThreadEndedInside::openByHand, false},
    {"TimeStrings", "UpdateTimestamp", "", &ThreadEndedInside::openByHandWithAPageThatAgesTwice, false, false,
     &ThreadEndedInside::ageAgainWhenAHostThreadSendsTheTimeStrings},
    {"Courier", "GetLocaleForApplet", "", &ThreadEndedInside::reloadWhileAnotherReloads, true},
    {"Sender", "ShowHeaderBar", "", &ThreadEndedInside::leaveHeadersToTheSender, true, false,
     &ThreadEndedInside::publishAnInvitation},
};

TEST_P(ThreadEndedInside, NothingAbortsAndTheOtherThreadsTheNextSessionAndFinalizeGoOn) {
    const EndedThread& row = GetParam();
    start();
    if (row.bOpensFirst) {
        host.openPanel();
    }
    if (row.prepare != nullptr) {
        (this->*row.prepare)();
    }
    endTheThreadOnce(row);
    m_watchdog.call(std::string("what makes the module send ") + row.message, kSessionBound, [&] {
        provoke(row);
        return 0;
    });
    ASSERT_TRUE(support::eventually([&] { return m_bEnded.load(); }, kThreadComesBound))
        << "the " << row.name << " never sent " << row.message;
    host.endThreadInside({});
    for (const char* hooked : {"GetLocaleForApplet", "ShowHeaderBar", "vosk.notifications"}) {
        host.removeHook(hooked);
    }

    // What the thread held (a session's work, a lock, a lane to the view) is free again for the host's other threads.
    const std::string reply = m_watchdog.call("a session message from another thread", kCallBound, [&] {
        std::string answer;
        std::thread([&] { answer = host.send("PYX_NETWORK_ERROR_RETRY"); }).join();
        return answer;
    });
    EXPECT_EQ(reply, kSuccess);
    expectASessionAndAStopStillWork(m_watchdog, "after the " + std::string(row.name) + " was ended");
}

INSTANTIATE_TEST_SUITE_P(EachThread, ThreadEndedInside, ::testing::ValuesIn(kThreads),
                         [](const auto& row) { return std::string(row.param.name); });

class CourierEnded : public ThreadEndedInside {};

// Inside the callback in which the host ends the courier, it first reloads the view: the load is left to the courier,
// which holds the session's work, and must still run though the host sends nothing more.
TEST_F(CourierEnded, HandsWhatWasLeftToItMeanwhileToASuccessor) {
    constexpr const char* kLoadStep = "Session step Load";
    start();
    host.openPanel();
    host.endThreadInside([this](const host::Message& message) {
        if (message.name != "GetLocaleForApplet" || host::ModuleLink::isCallingIn() || m_bEnded.exchange(true)) {
            return false;
        }
        host.view.documentReady();
        return true;
    });
    const size_t loadsBefore = host.log.count(kLoadStep);
    m_watchdog.call("a reload while another reloads", kSessionBound, [&] {
        std::thread([this] {
            m_provoker = std::this_thread::get_id();
            reloadWhileAnotherReloads();
        }).join();
        return 0;
    });
    ASSERT_TRUE(support::eventually([&] { return m_bEnded.load(); }, kThreadComesBound)) << "the courier never loaded";
    host.endThreadInside({});
    host.removeHook("GetLocaleForApplet");

    // The host's reload, the courier's, and the one that the host left inside the courier's callback.
    host.log.waitForCount(loadsBefore + 3, kLoadStep);
    expectASessionAndAStopStillWork(m_watchdog, "after the courier was ended");
}

}  // namespace
}  // namespace processor_test
