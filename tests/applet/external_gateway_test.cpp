// The way out to the host: nothing leaves while the sender holds a lock, and what is queued keeps its order per
// receiver without one held-up receiver holding up the others.
#include "applet/external_gateway.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/eventually.h"
#include "support/watchdog.h"
#include "utils/held_locks.h"

namespace RoriZazurOZ {
namespace {

using testing::ElementsAre;

// A host that keeps the names of what it gets, in order, and runs a hook inside each callback.
struct Host {
    static inline std::mutex lock;
    static inline std::vector<std::string> received;  // guarded by lock
    static inline std::function<void(const std::string&)> hook;

    static const char* receive(const MessageStruct* message, FreeBufferFn* freeReply) {
        {
            const std::scoped_lock guard(lock);
            received.emplace_back(message->message);
        }
        if (hook) {
            hook(message->message);
        }
        *freeReply = [](const void* reply) {
            std::free(const_cast<void*>(reply));
            return true;
        };
        return strdup((std::string("reply to ") + message->message).c_str());
    }

    static std::vector<std::string> names() {
        const std::scoped_lock guard(lock);
        return received;
    }
};

MessageObject message(const char* receiver, const char* name, bool async) {
    MessageObject made = MessageObject::forApplet(receiver, "1.0", name, "<a/>");
    made.isAsync = async;
    return made;
}

class Gateway : public testing::Test {
protected:
    Gateway() { gateway.registerHost(&callbacks); }
    ~Gateway() override { Host::hook = nullptr; }

    InitializationStructure callbacks{.sendMessageFn = Host::receive};
    ExternalGatewayBase gateway;
};

TEST_F(Gateway, WhatIsSentUnderALockGoesOutInOrderOnceTheLastLockIsLetGo) {
    TavikUtils::Mutex outer;
    TavikUtils::RecursiveMutex inner;
    {
        const std::scoped_lock first(outer);
        EXPECT_EQ(gateway.sendMessage(message("view", "A", true)), "");
        {
            const std::scoped_lock second(inner);
            gateway.post(message("prefs", "B", false));
            gateway.sendMessage(message("view", "C", true));
        }
        EXPECT_TRUE(Host::names().empty()) << "sent while a lock was still held";
    }
    EXPECT_THAT(Host::names(), ElementsAre("A", "B", "C"));

    // With no lock held, a message goes out at once and its reply is seen.
    EXPECT_EQ(gateway.sendMessage(message("view", "D", true)), "reply to D");
    EXPECT_EQ(gateway.sendMessage(message("prefs", "E", false)), "reply to E");
}

TEST_F(Gateway, AMessageSentFromInsideACallbackToTheSameReceiverFollowsIt) {
    Host::hook = [this](const std::string& name) {
        if (name == "A") {
            gateway.sendMessage(message("view", "B", true));
            gateway.sendMessage(message("tray", "C", true));
            EXPECT_THAT(Host::names(), ElementsAre("A", "C")) << "the view got B inside its callback for A";
        }
    };
    gateway.sendMessage(message("view", "A", true));
    EXPECT_THAT(Host::names(), ElementsAre("A", "C", "B"));
}

// A host that holds one callback until another thread's message to another receiver arrives.
TEST_F(Gateway, AHeldReceiverHoldsUpOnlyItsOwnMessages) {
    std::atomic<bool> bHolding = false;
    std::atomic<bool> bMet = false;
    Host::hook = [&](const std::string& name) {
        if (name == "held") {
            bHolding = true;
            bMet = support::eventually([] { return Host::names().back() == "other receiver"; });
        }
    };
    std::thread holder([this] { gateway.sendMessage(message("view", "held", true)); });
    ASSERT_TRUE(support::eventually([&] { return bHolding.load(); }));
    EXPECT_EQ(gateway.sendMessage(message("view", "same receiver", true)), "") << "queued behind the held one";
    gateway.sendMessage(message("tray", "other receiver", true));
    holder.join();

    EXPECT_TRUE(bMet);
    EXPECT_THAT(Host::names(), ElementsAre("held", "other receiver", "same receiver"));
}

// A question overtakes what is queued for its receiver, so a poster that reads back learns when the host has
// returned from each posted message: after the callback, not when the message was queued, and also for one that never
// reaches a host that has gone.
TEST_F(Gateway, APostTellsItsSenderOnceTheHostHasReturnedFromIt) {
    std::atomic<bool> bHolding = false;
    std::atomic<bool> bRelease = false;
    std::atomic<int> delivered = 0;
    Host::hook = [&](const std::string& name) {
        if (name == "held") {
            bHolding = true;
            EXPECT_TRUE(support::eventually([&] { return bRelease.load(); }));
        } else if (name == "posted") {
            EXPECT_EQ(delivered, 0) << "told before the callback returned";
        }
    };
    std::thread holder([this] { gateway.post(message("prefs", "held", false)); });
    ASSERT_TRUE(support::eventually([&] { return bHolding.load(); }));
    gateway.post(message("prefs", "posted", false), [&] { ++delivered; });
    EXPECT_EQ(gateway.sendMessage(message("prefs", "question", false)), "reply to question");
    EXPECT_EQ(delivered, 0);
    bRelease = true;
    holder.join();
    EXPECT_EQ(delivered, 1);
    EXPECT_THAT(Host::names(), ElementsAre("held", "question", "posted"));

    gateway.disconnect();
    gateway.post(message("prefs", "after the end", false), [&] { ++delivered; });
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(Host::names().size(), 3U);
}

// Another thread goes on posting to a slow receiver for as long as the first is still in the module. The first must
// come back once it has sent what was queued when it began, and a little more: the rest goes out without it.
TEST_F(Gateway, AThreadIsNotKeptSendingWhatOthersGoOnPosting) {
    std::atomic<bool> bFirstReturned = false;
    std::atomic<int> posted = 0;
    std::jthread poster;
    Host::hook = [&](const std::string& name) {
        if (name == "first") {
            poster = std::jthread([&] {
                // Under a lock, as the module's own code posts, so that the poster sends nothing itself meanwhile.
                TavikUtils::Mutex mutex;
                const std::scoped_lock lock(mutex);
                const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (!bFirstReturned && std::chrono::steady_clock::now() < limit) {
                    gateway.post(message("prefs", "more", false), [&] { --posted; });
                    ++posted;
                    std::this_thread::sleep_for(std::chrono::microseconds(500));  // twice as fast as they are stored
                }
            });
            EXPECT_TRUE(support::eventually([&] { return posted > 0; }));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the service takes its time
        }
    };
    std::future<void> first = std::async(std::launch::async, [&] { gateway.post(message("prefs", "first", false)); });
    EXPECT_EQ(first.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "kept by another's posts";
    bFirstReturned = true;
    first.get();
    poster = {};
    EXPECT_TRUE(support::eventually([&] { return posted == 0; })) << "a post was stranded";
    ExternalGatewayBase::joinSender();
}

// Another thread goes on posting to a slow receiver faster than it stores them, and a thread that holds no lock has
// handed what it could not send to the module's sender. Joining the sender waits for what was queued before the join,
// and not for what comes after it; that still goes out once the join has returned.
TEST_F(Gateway, JoiningTheSenderWaitsOnlyForWhatWasQueuedBeforeIt) {
    std::atomic<bool> bJoined = false;
    std::atomic<int> posted = 0;
    std::atomic<int> delivered = 0;
    Host::hook = [](const std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the service takes its time
    };
    std::jthread poster([&] {
        // Under a lock, as the module's own code posts, so that the poster sends nothing itself meanwhile.
        TavikUtils::Mutex mutex;
        const std::scoped_lock lock(mutex);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!bJoined && std::chrono::steady_clock::now() < limit) {
            gateway.post(message("prefs", "more", false), [&] { ++delivered; });
            ++posted;
            std::this_thread::sleep_for(std::chrono::microseconds(500));  // twice as fast as they are stored
        }
    });
    ASSERT_TRUE(support::eventually([&] { return posted > 20; }));
    gateway.post(message("prefs", "free", false));  // sends a share, and hands the rest to the sender
    const int queuedBefore = posted;

    support::Watchdog watchdog;
    watchdog.call("joinSender", std::chrono::seconds(30), [] { ExternalGatewayBase::joinSender(); });
    EXPECT_GE(delivered, queuedBefore);
    bJoined = true;
    poster = {};
    EXPECT_TRUE(support::eventually([&] { return delivered == posted; })) << "a post was stranded";
    watchdog.end();
    ExternalGatewayBase::joinSender();
}

#ifndef NDEBUG
TEST_F(Gateway, AQuestionAskedUnderALockEndsADebugBuild) {
    TavikUtils::Mutex mutex;
    EXPECT_DEATH(
        {
            const std::scoped_lock lock(mutex);
            gateway.sendMessage(message("prefs", "GetValue", false));
        },
        "\"GetValue\" would be sent to the host with 1 of the module's locks held");
}
#endif

}  // namespace
}  // namespace RoriZazurOZ
