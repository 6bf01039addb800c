// A host may answer any call that one of the module's threads makes by calling back in at once, on that thread.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <ostream>
#include <string>
#include <thread>

#include "processor/processor_test.h"

namespace processor_test {
namespace {

using ::testing::Combine;
using ::testing::ValuesIn;
namespace channel = host::channel;

class ReEntry;

// A module thread, the message by which it calls the host, and what makes it send that message.
struct CallingThread {
    const char* name;
    const char* message;
    const char* bodyHolds;  // a text that the message's body must hold, if any
    void (ReEntry::*provoke)();
};

// What the host answers with, from inside that call.
struct Answer {
    const char* name;
    std::string (ReEntry::*callBack)();
    const char* reply;
};

void PrintTo(const CallingThread& thread, std::ostream* out) {
    *out << thread.name;
}

void PrintTo(const Answer& answer, std::ostream* out) {
    *out << answer.name;
}

class ReEntry : public ProcessorTest, public ::testing::WithParamInterface<std::tuple<CallingThread, Answer>> {
public:
    std::string signOut() { return host.container.signOut(); }
    std::string shutDown() { return host.send("ShuttingDown"); }
    std::string signIn() { return host.container.signIn(); }
    std::string retry() { return host.send("PYX_NETWORK_ERROR_RETRY"); }
    std::string finalizeModule() { return std::to_string(m_module.finalize("from inside a callback")); }

protected:
    ReEntry() : ProcessorTest(/*bHttps=*/true) {}
    void SetUp() override { host.start(m_module); }

    // Has the first matching call from a thread other than the test's run the answer.
    void answerOnce(const CallingThread& thread, const Answer& answer) {
        host.setHook(thread.message,
                     [this, thread, answer](const host::Message& message) -> std::optional<std::string> {
                         if (std::this_thread::get_id() != m_testThread &&
                             message.body.find(thread.bodyHolds) != std::string::npos && !m_bFired.exchange(true)) {
                             m_reply = (this->*answer.callBack)();
                             m_bAnswered = true;
                         }
                         return std::nullopt;
                     });
    }

    const host::EntryPoints m_module = entryPoints();
    const std::thread::id m_testThread = std::this_thread::get_id();
    std::atomic<bool> m_bFired = false;
    std::atomic<bool> m_bAnswered = false;
    std::string m_reply;  // written before m_bAnswered
};

const CallingThread kThreads[] = {
    {"Worker", "FreshTimelineNotification", "", &ReEntry::publishEntry},
    {"JobPool", "GetUserProfileXml", "", &ReEntry::publishAssetComment},
    {"Polling", "vosk.notifications", channel::kRequestsPage, &ReEntry::openByHand},
    {"TimeStrings", "UpdateTimestamp", "", &ReEntry::openByHandWithAnAgedPage},
};

const Answer kAnswers[] = {
    {"SignedOut", &ReEntry::signOut, kSuccess},     {"ShuttingDown", &ReEntry::shutDown, kSuccess},
    {"SignInComplete", &ReEntry::signIn, kSuccess}, {"NetworkRetry", &ReEntry::retry, kSuccess},
    {"Finalize", &ReEntry::finalizeModule, "1"},
};

TEST_P(ReEntry, IsAnsweredAsFromTheHostAndTheNextSessionAndFinalizeStillWork) {
    const auto& [thread, answer] = GetParam();
    const bool bOpensFirst = std::string(thread.name) == "Worker" || std::string(thread.name) == "JobPool";
    if (bOpensFirst) {
        host.openPanel();
    }
    answerOnce(thread, answer);
    (this->*thread.provoke)();

    ASSERT_TRUE(support::eventually([&] { return m_bAnswered.load(); }));
    EXPECT_EQ(m_reply, answer.reply);
    const std::string folder = downloadFolder();
    EXPECT_TRUE(support::eventually([&] { return !std::filesystem::exists(folder); })) << "the reset did not complete";

    if (std::string(answer.name) != "Finalize") {
        host.removeHook(thread.message);
        host.removeHook("vosk.notifications");
        host.openPanel();
        host.engine.publish(entry("after"));
        EXPECT_EQ(host.view.timeline.waitFor("after").id, "after");
    }
    EXPECT_TRUE(host.stop());
    EXPECT_TRUE(moduleThreadsEnd());
}

INSTANTIATE_TEST_SUITE_P(EachThreadAndAnswer, ReEntry, Combine(ValuesIn(kThreads), ValuesIn(kAnswers)),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
                         });

// The worker calls the host while the load on another thread is inside a call of its own.
TEST_F(ReEntry, ASessionMessageFromInsideACallbackLeavesItsWorkToTheLoadOnAnotherThread) {
    host.openPanel();
    const std::string firstFolder = downloadFolder();
    std::atomic<bool> bLoading = false;
    host.setHook("GetLocaleForApplet", [&](const host::Message&) -> std::optional<std::string> {
        bLoading = true;
        EXPECT_TRUE(support::eventually([&] { return m_bAnswered.load(); }));
        return std::nullopt;
    });
    answerOnce(kThreads[0], kAnswers[0]);
    host.view.init(/*bReloadData=*/true);
    std::future<std::string> load = std::async(std::launch::async, [&] { return host.view.documentReady(); });
    ASSERT_TRUE(support::eventually([&] { return bLoading.load(); }));
    host.engine.publish(entry("fresh"));

    ASSERT_EQ(load.wait_for(std::chrono::seconds(30)), std::future_status::ready)
        << "the two threads wait for each other";
    EXPECT_EQ(load.get(), kSuccess);
    EXPECT_EQ(m_reply, kSuccess);
    // The load's thread leaves the sign-out to the module, which runs it after the load.
    EXPECT_TRUE(moduleThreadsEnd());
    EXPECT_FALSE(std::filesystem::exists(firstFolder));
    EXPECT_EQ(host.view.header(), host::Header{});

    host.removeHook("GetLocaleForApplet");
    host.removeHook(kThreads[0].message);
    host.openPanel();
    host.engine.publish(entry("after"));
    EXPECT_EQ(host.view.timeline.waitFor("after").id, "after");
}

}  // namespace
}  // namespace processor_test
