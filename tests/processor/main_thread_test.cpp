// A host that runs its view on its main thread hands a module thread's call over to that thread and has the caller
// wait there. Meanwhile the main thread may send a session message: that message must not wait for the module's
// thread, which waits for it. Each row has the main thread send one while a module thread's call waits for it; a
// watchdog ends the process, naming the row, if the message does not return in time.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "processor/processor_test.h"
#include "support/watchdog.h"

namespace processor_test {
namespace {

using namespace std::chrono_literals;
using ::testing::Combine;
using ::testing::ValuesIn;
namespace channel = host::channel;

// The bound only tells a deadlock from a message that is merely under way, which on a crowded processor may take
// seconds: a deadlock never ends.
constexpr auto kMessageBound = 30s;

class MainThreadHandOver;

// A module thread, the call by which it reaches the host, and what makes it call.
struct CallingThread {
    const char* name;
    const char* message;
    const char* bodyHolds;
    void (MainThreadHandOver::*provoke)();
    bool bOpensFirst;
};

// What the main thread sends while that call waits for it.
struct SessionMessage {
    const char* name;
    std::string (MainThreadHandOver::*send)();
};

void PrintTo(const CallingThread& thread, std::ostream* out) {
    *out << thread.name;
}

void PrintTo(const SessionMessage& message, std::ostream* out) {
    *out << message.name;
}

size_t descriptorCount() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

class MainThreadHandOver : public ProcessorTest,
                           public ::testing::WithParamInterface<std::tuple<CallingThread, SessionMessage>> {
public:
    std::string signOut() { return host.send("SignedOut"); }
    std::string shutDown() { return host.send("ShuttingDown"); }
    std::string signIn() { return host.container.signIn(); }
    std::string retry() { return host.send("PYX_NETWORK_ERROR_RETRY"); }

protected:
    MainThreadHandOver() : ProcessorTest(/*bHttps=*/true) {}

    // The first call that matches, from a thread other than the test's, is handed to the main thread.
    void handOverOnce(const CallingThread& thread) {
        host.handToMainThread([this, thread](const host::Message& message) {
            return message.name == thread.message && std::this_thread::get_id() != m_testThread &&
                   message.body.find(thread.bodyHolds) != std::string::npos && !m_bHandedOver.exchange(true);
        });
    }

    // The main thread's next task: once a call waits for it, it sends `message` and then runs that call.
    void sendOnMainThreadOnceACallWaits(const std::string& name, std::string (MainThreadHandOver::*message)()) {
        m_bSent = false;
        host.mainThread.post([this, name, message] {
            m_bCallWaited = support::eventually([&] { return host.mainThread.waitingCalls() > 0; });
            m_reply = m_watchdog.call(name, kMessageBound, [&] { return (this->*message)(); });
            m_bSent = true;
        });
    }

    support::Watchdog m_watchdog;
    const std::thread::id m_testThread = std::this_thread::get_id();
    std::atomic<bool> m_bHandedOver = false;
    std::atomic<bool> m_bCallWaited = false;
    std::atomic<bool> m_bSent = false;
    std::string m_reply;  // written before m_bSent
};

const CallingThread kThreads[] = {
    {"Worker", "FreshTimelineNotification", "", &MainThreadHandOver::publishEntry, true},
    {"JobPool", "GetUserProfileXml", "", &MainThreadHandOver::publishAssetComment, true},
    {"Polling", "vosk.notifications", channel::kRequestsPage, &MainThreadHandOver::openByHand, false},
    {"TimeStrings", "UpdateTimestamp", "", &MainThreadHandOver::openByHandWithAnAgedPage, false},
};

const SessionMessage kMessages[] = {
    {"SignedOut", &MainThreadHandOver::signOut},
    {"ShuttingDown", &MainThreadHandOver::shutDown},
    {"SignInComplete", &MainThreadHandOver::signIn},
    {"NetworkRetry", &MainThreadHandOver::retry},
};

TEST_P(MainThreadHandOver, TheMessageReturnsAtOnceAndTheNextSessionAndFinalizeStillWork) {
    const auto& [thread, message] = GetParam();
    start();
    if (thread.bOpensFirst) {
        host.openPanel();
    }
    handOverOnce(thread);
    sendOnMainThreadOnceACallWaits(std::string(message.name) + " from the main thread while the " + thread.name +
                                       "'s " + thread.message + " waits for it",
                                   message.send);
    (this->*thread.provoke)();

    ASSERT_TRUE(support::eventually([&] { return m_bSent.load(); }, 30s));
    EXPECT_TRUE(m_bCallWaited) << "the " << thread.name << " never called " << thread.message;
    EXPECT_EQ(m_reply, kSuccess);

    host.handToMainThread({});
    host.removeHook("vosk.notifications");
    expectASessionAndAStopStillWork(m_watchdog, "after the hand-over");
}

INSTANTIATE_TEST_SUITE_P(EachThreadAndMessage, MainThreadHandOver, Combine(ValuesIn(kThreads), ValuesIn(kMessages)),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
                         });

// Each round signs in, and signs out from the main thread while the worker's call waits for it there. No thread or
// descriptor of the rounds is left once they are over.
TEST_F(MainThreadHandOver, ManyRoundsWithACallHeldAcrossEachLeaveNothingBehind) {
    constexpr int kRounds = 100;
    start();
    const size_t threadsBefore = support::threadCount();  // the watchdog's among them
    std::optional<size_t> descriptorsAfterFirst;
    for (int round = 0; round < kRounds; ++round) {
        const std::string id = "e" + std::to_string(round);
        m_watchdog.call("the sign-in of round " + std::to_string(round), kSessionBound, [&] {
            host.openPanel();
            return 0;
        });
        m_bHandedOver = false;
        host.handToMainThread([this, id](const host::Message& message) {
            return message.name == "FreshTimelineNotification" && message.body.find(id) != std::string::npos &&
                   !m_bHandedOver.exchange(true);
        });
        sendOnMainThreadOnceACallWaits("SignedOut from the main thread in round " + std::to_string(round),
                                       &MainThreadHandOver::signOut);
        host.engine.publish(entry(id));
        ASSERT_TRUE(support::eventually([&] { return m_bSent.load(); }, 30s)) << "round " << round;
        ASSERT_TRUE(m_bCallWaited) << "round " << round;
        host.handToMainThread({});
        if (!descriptorsAfterFirst) {
            descriptorsAfterFirst = descriptorCount();
        }
    }
    // A polling thread pauses before it ends, so the last rounds' may still be on their way out.
    EXPECT_TRUE(support::eventually([&] { return support::threadCount() == threadsBefore; }))
        << support::threadCount() - threadsBefore << " threads left";
    EXPECT_TRUE(support::eventually([&] { return descriptorCount() <= *descriptorsAfterFirst; }))
        << descriptorCount() << " descriptors, " << *descriptorsAfterFirst << " after the first round";
    expectASessionAndAStopStillWork(m_watchdog, "after the rounds");
}

// From inside the view's callback for the first user's invitation, the host signs that user out and another in.
// Nothing of the first user's may reach the view, the tray or the dock afterwards, from whichever thread.
TEST_F(MainThreadHandOver, NothingOfASessionIsShownAfterItsSignOutFromInsideItsOwnCallback) {
    start();
    host.openPanel();
    std::atomic<bool> bSwitched = false;
    size_t viewMessages = 0;
    size_t toasts = 0;
    size_t badges = 0;
    host.setHook("UpdateNotification", [&](const host::Message& message) -> std::optional<std::string> {
        if (message.body.find("i1") != std::string::npos && !bSwitched.load()) {
            host.container.signOut();
            host.container.setUser("second-user", "second-token");
            host.container.signIn();
            viewMessages = host.view.messages.count();
            toasts = host.tray.toasts.count();
            badges = host.dock.badges.count();
            bSwitched = true;
        }
        return std::nullopt;
    });
    host.engine.publish(invitation("i1"));
    ASSERT_TRUE(support::eventually([&] { return bSwitched.load(); }));
    EXPECT_TRUE(m_watchdog.call("finalize", kSessionBound, [&] { return host.stop(); }));

    // What the second sign-in sends clears the header and the badge; it may still have been queued at the switch.
    const std::vector<host::Message> later = [&] {
        std::vector<host::Message> all = host.view.messages.all();
        return std::vector<host::Message>(all.begin() + static_cast<std::ptrdiff_t>(viewMessages), all.end());
    }();
    for (const host::Message& message : later) {
        EXPECT_TRUE(message.name == "ShowHeaderBar" && message.text("headerText").empty())
            << "the view got " << message.name << " after the switch: " << message.body;
    }
    EXPECT_EQ(host.tray.toasts.count(), toasts);
    const std::vector<host::Badge> allBadges = host.dock.badges.all();
    for (size_t index = badges; index < allBadges.size(); ++index) {
        EXPECT_EQ(allBadges[index], host::Badge{}) << "the dock got a badge after the switch";
    }
}

}  // namespace
}  // namespace processor_test
