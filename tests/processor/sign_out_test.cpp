// Sign-out against everything that may be under way at the same time.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "processor/processor_test.h"

namespace processor_test {
namespace {

using host::ViewItem;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
namespace channel = host::channel;

// Runs `step` with a rising number on a thread of its own, for as long as the result lives.
[[nodiscard]] std::jthread repeat(std::function<void(const std::string&)> step) {
    // The jthread's destructor asks for a stop and joins, so leaving the caller's block lets the
    // current round finish and then ends the calls. Whatever `step` refers to must be declared
    // before the result.
    return std::jthread([step = std::move(step)](const std::stop_token& stop) {
        for (int round = 0; !stop.stop_requested(); ++round) {
            step(std::to_string(round));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // keeps the host's journals small
        }
    });
}

class SignOut : public ProcessorTest {
protected:
    SignOut() : ProcessorTest(/*bHttps=*/true) {}

    // Waits for the module's threads first: once they are gone, nothing can still change the
    // folder, the header or the badge.
    void expectNoSession() {
        EXPECT_TRUE(moduleThreadsEnd());
        EXPECT_FALSE(std::filesystem::exists(downloadFolder()));
        EXPECT_EQ(host.view.header(), host::Header{});
        EXPECT_EQ(host.dock.badge(), host::Badge{});
    }

    void expectTheNextUserToSeeOnlyTheirOwn() {
        // Lets the engine finish what it still has for the last user before its store is emptied,
        // so that only the new user's items are there to load.
        host.engine.waitUntilIdle();
        host.engine.clear();
        host.engine.store({entryWithToast("own-entry"), invitation("own-invitation")});
        host.container.setUser("user-2", "second-token");
        host.clearRecords();

        host.openPanel();
        // Gives leftovers of the last session time to turn up before the exact lists are compared;
        // the waits alone would be met by the user's own items.
        host.settle();
        host.view.timeline.waitFor("own-entry");
        host.view.requests.waitFor("own-invitation");
        EXPECT_THAT(host.view.timeline.each(&ViewItem::id), ElementsAre("own-entry"));
        EXPECT_THAT(host.view.requests.each(&ViewItem::id), ElementsAre("own-invitation"));
        host.dock.badges.waitForLast(host::Badge{true, 1});
        // A toast of the new session's own comes after any that the last one might still have sent.
        host.engine.publish(entryWithToast("own-live"));
        host.tray.toasts.waitFor("own-live");
        // The stored own-entry was made with a toast as well, but it came with the load, so only
        // the live entry may show one.
        EXPECT_THAT(host.tray.toasts.each(&host::Toast::message), ElementsAre("own-live"));
    }
};

TEST_F(SignOut, DuringAFloodLeavesNothingBehind) {
    openPanel();
    // Shows that there is a folder to remove; without this the later check that it is gone could
    // pass for nothing.
    ASSERT_TRUE(std::filesystem::is_directory(downloadFolder()));
    {
        // Both floods live until the end of this block, so they go on before, during and after the
        // sign-out.
        const auto signals = repeat([&](const std::string& n) {
            host.engine.publish({entryWithToast("e" + n), invitation("i" + n)});
        });
        const auto pages = repeat([&](const std::string& n) {
            host.engine.deliver({assetComment("first" + n)}, channel::kTimelinePage);
            host.engine.deliver({entry("older" + n)}, channel::kHistoryPage);
            host.engine.deliver({invitation("polled" + n)}, channel::kRequestsPage);
        });
        // The sign-out waits until an entry has been shown, an asset asked for and the badge lit,
        // so that it cuts into work of several kinds.
        host.view.timeline.waitFor("e1");
        host.web.requests.waitFor(host::WebService::kAssets);
        host.dock.badges.waitFor([](const host::Badge& badge) { return badge.shown; });

        EXPECT_EQ(host.container.signOut(), kSuccess);
        // Holds the block open until two more messages have gone out since the sign-out: with 7
        // counted, it waits for 9. Data thus surely arrives while nobody is signed in.
        host.link.sent.waitForCount(host.link.sent.count(channel::kTimelineData) + 2, channel::kTimelineData);
    }
    expectNoSession();
    expectTheNextUserToSeeOnlyTheirOwn();
}

TEST_F(SignOut, BeforeTheViewWasEverReadyKeepsLateDataFromTheNextUser) {
    start();
    host.container.signIn();
    host.container.signOut();
    // The sign-in has registered for data although the view was never ready, so the engine can
    // still deliver after the sign-out.
    host.engine.deliver({entryWithToast("late-entry"), invitation("late-invitation")});
    expectTheNextUserToSeeOnlyTheirOwn();
}

TEST_F(SignOut, IsNotUndoneByATimelinePageInFlight) {
    host.engine.store(entry("e1"));
    start();
    // Keeps the answer to the load's page request back, so that the hook below can choose the
    // moment of its arrival.
    host.engine.hold();
    host.container.signIn();
    host.view.documentReady();
    host.clearRecords();

    // The page arrives just as the preference is being cleared.
    host.setHook("SetValue", [this](const host::Message&) {
        // Removed first, so that later writes of the preference, such as the next session's, do
        // not come through here again.
        host.removeHook("SetValue");
        host.engine.release();
        host.engine.waitUntilIdle();
        return std::nullopt;
    });
    host.send("SignedOut");

    EXPECT_TRUE(support::eventually([this] { return host.preferences.get("NotificationsExist") == "0"; }));
    // HistoricalTimelineNotification is in the list only to be missed: if the late page still
    // reached the view, it would be a fourth name.
    EXPECT_THAT(among(host.messages, {"SetValue", "HistoricalTimelineNotification", "ShowHeaderBar", "UpdateDock"}, 3),
                UnorderedElementsAre("SetValue", "ShowHeaderBar", "UpdateDock"));
    host.openPanel();
    // The next session asks from timestamp 0, so the late page has not moved the point from which
    // the timeline is fetched.
    EXPECT_EQ(host.engine.requests.waitFor(channel::kTimelinePage).xml.text("timestamp"), "0");

    ASSERT_TRUE(support::eventually([this] { return host.preferences.get("NotificationsExist") == "1"; }));
    host.send("SigningOut");
    EXPECT_TRUE(support::eventually([this] { return host.preferences.get("NotificationsExist") == "0"; }));
}

// Two sign-outs that come while another thread loads return at once, and the module runs them after the load, as one:
// the second makes the first moot.
TEST_F(SignOut, TwiceDuringALoadOnAnotherThreadEndItOnceAfterIt) {
    constexpr const char* kLastOfTheLoad = "selfUpdatedNotificationRequestToContainer";
    start();
    host.container.signIn();
    // Declared outside the hook because the destructor of a future from std::async blocks, and
    // because the results are read after the load.
    std::future<std::string> signOuts[2];
    host.setHook("GetLocaleForApplet", [&](const host::Message&) {
        for (auto& signOut : signOuts) {
            signOut = std::async(std::launch::async, [this] { return host.send("SignedOut"); });
        }
        // The load stands still inside this callback until both sign-outs have returned. If either
        // waited for the load instead, the test would hang here.
        for (auto& signOut : signOuts) {
            signOut.wait();
        }
        return std::nullopt;
    });
    host.view.documentReady();

    for (auto& signOut : signOuts) {
        EXPECT_EQ(signOut.get(), kSuccess);
    }
    // The container's messages keep their order; the preference service is another receiver.
    EXPECT_THAT(among(host.messages, {kLastOfTheLoad, "SetValue", "UpdateDock"}, 3),
                UnorderedElementsAre(kLastOfTheLoad, "SetValue", "UpdateDock"));
    expectNoSession();  // the courier has ended, and ran the step
    // Both calls were answered, but only one step ran. The count is final, since the module's
    // threads have ended by now.
    EXPECT_EQ(host.log.count("Session step SignOut"), 1U);
    EXPECT_THAT(among(host.messages, {kLastOfTheLoad, "UpdateDock"}), ElementsAre(kLastOfTheLoad, "UpdateDock"));
}

// Other threads of the host leave session messages for as long as the load's thread is still in the module. The load's
// thread must come back once it has done its own: what was left after it began goes on without it.
TEST_F(SignOut, AndSignInsLeftWithoutEndDoNotKeepTheThreadThatRunsSessionWork) {
    start();
    host.container.signIn();
    std::atomic<bool> bLoadReturned = false;
    // Declared after bLoadReturned, which its loop reads, so that it is joined before that flag
    // goes away.
    std::jthread leaver;
    host.setHook("GetLocaleForApplet", [&](const host::Message&) {
        // Only the first load may start a leaver; the sign-ins that follow could bring further
        // calls of this hook.
        host.removeHook("GetLocaleForApplet");
        leaver = std::jthread([&](const std::stop_token& stop) {
            // The limit of 20 seconds outlasts the 10 that the test waits for the load, so a
            // thread that is kept still fails the test, yet the loop ends in the end.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!bLoadReturned && !stop.stop_requested() && std::chrono::steady_clock::now() < limit) {
                host.send("SignedOut");
                host.container.signIn();
            }
        });
        // Holds the load until two sign-outs have come in, so that work has certainly been left
        // while it runs.
        host.log.waitForCount(2, "Received signout event");
        return std::nullopt;
    });
    std::future<std::string> load = std::async(std::launch::async, [&] { return host.view.documentReady(); });
    EXPECT_EQ(load.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "kept by the work of others";
    bLoadReturned = true;
    EXPECT_EQ(load.get(), kSuccess);
    // Assigning an empty jthread stops and joins the old one, so no sign-in can follow the stop of
    // the module below.
    leaver = {};
    EXPECT_TRUE(host.stop());
    EXPECT_TRUE(moduleThreadsEnd());
}

TEST_F(SignOut, MixesWithSignInDataAndClicksOnManyThreads) {
    host.engine.store({entryWithToast("e0"), invitation("i0")});
    openPanel();
    {
        const auto data = repeat([&](const std::string& n) {
            host.engine.publish({entryWithToast("e" + n), invitation("i" + n)});
            host.engine.deliver({assetComment("c" + n)}, channel::kTimelinePage);
            host.engine.sendServerTime(host::ago({}));
            host.appsPanel.announceUpdates(1);
        });
        const auto clicks = repeat([&](const std::string& n) {
            host.view.clickRequest("i" + n, 9);
            host.view.reportState("i0", "NEW");
            host.view.reportFailure("i0", 500);
            // True in each tenth round, starting with round 0, so the view mostly turns away from
            // the requests. The reload flag further down is rarer still: the first round to set it
            // is 100.
            host.view.showRequests(n.ends_with('0'));
            host.view.clickGuideStep("AppsPanel_UI");
            host.view.scroll();
            for (const char* id : {"e0", "i0"}) {
                const std::string click =
                    std::string("<data><actionMessage><id>") + id + "</id></actionMessage></data>";
                host.send("timelineViewOSTrayAction", click);
                host.send("updateRequestViewOSTrayAction", click);
            }
        });
        const auto container = repeat([&](const std::string& n) {
            host.container.sendUserContext({.assetServerUrl = host.web.secureUrl(), .filesPanel = true});
            host.container.sendClouds({{.id = n}});
            host.send("GetMenuList");
            host.send("ContainerMenuItemClicked", "<context>ViewUR</context>");
            host.view.visitPanel("FontsPanel_BL");
        });
        const auto view = repeat([&](const std::string& n) {
            host.view.quit();
            host.view.init(n.ends_with("00"));
            host.view.documentReady();
        });

        // Takes no stop token, so each thread that runs it makes all three rounds, however soon
        // the block is left.
        const auto cycle = [&](const char* ending) {
            for (int round = 0; round < 3; ++round) {
                host.container.signIn();
                host.view.documentReady();
                host.send(ending);
            }
        };
        // These two are declared last and so joined first: the four repeating threads keep up
        // their traffic until both have finished their rounds, and only then are they stopped.
        const std::jthread signOuts(cycle, "SignedOut");
        const std::jthread retries(cycle, "PYX_NETWORK_ERROR_RETRY");
    }

    // The threads may leave a session open, depending on whose call came last, so the test signs
    // out itself before it expects none.
    host.container.signOut();
    expectNoSession();
    expectTheNextUserToSeeOnlyTheirOwn();
}

}  // namespace
}  // namespace processor_test
