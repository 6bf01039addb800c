/*
 * Drives the panel through a simulated host: the engine delivers signals and notifications, the
 * view and tray send clicks, and the records of view, dock, tray, apps panel and analytics are
 * compared with what should have reached them. Work passes between threads, so the cases wait for
 * a record or let the host settle before they look. A panel is opened before notifications are
 * delivered to it, and records are cleared where only later messages may count.
 */
#include <chrono>
#include <future>
#include <thread>

#include "context/global_context.h"
#include "notifications/core/notifications_manager.h"
#include "support/linked_panel_test.h"
#include "support/samples.h"

namespace RoriZazurOZ {
namespace {

using namespace std::chrono_literals;
using namespace samples;
using host::Header;
using host::UserAction;
using host::ViewItem;
using testing::ElementsAre;

using Lists = support::PanelTest;

TEST_F(Lists, ASignalAsksOnlyForTheIdsOfItsOwnList) {
    openPanel();
    // The timeline signal asks for a, d and a again, with the repeat kept, and the requests signal
    // only for b. The files entry and the empty id are asked for by neither.
    const std::string mixed = host::signalDocument(
        {entry("a"), invitation("b"), {.id = "c", .type = types::kFiles}, entry(""), follower("d"), entry("a")});
    host.engine.deliverRaw(mixed, host::channel::kTimelineSignal);
    host.engine.deliverRaw(mixed, host::channel::kRequestsSignal);
    // Neither a signal with nothing but an empty id nor broken markup may cause a request, hence
    // exactly two below.
    host.engine.deliverRaw(host::signalDocument({entry("")}), host::channel::kTimelineSignal);
    host.engine.deliverRaw("<broken", host::channel::kTimelineSignal);
    host.settle();  // the worker takes the signals in turn, and asks on its own thread

    const auto requests = host.engine.requests.all("GetDataByID");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].channel, host::channel::kTimelineData);
    EXPECT_THAT(requests[0].xml.texts("notification-ids/*"), ElementsAre("a", "d", "a"));
    EXPECT_EQ(requests[1].channel, host::channel::kRequestsData);
    EXPECT_THAT(requests[1].xml.texts("notification-ids/*"), ElementsAre("b"));
}

TEST_F(Lists, AStaleClickDoesNotHideALaterInvitation) {
    openPanel();
    // The id is still unknown, so click and answer fail, yet a state reported for it is accepted.
    // That early COMPLETE must not stick to the invitation that arrives later under the same id.
    EXPECT_EQ(host.view.clickRequest("i", 1), "Failure");
    EXPECT_EQ(host.view.answerDirectly("i", 1), "Failure");
    EXPECT_EQ(host.view.reportState("i", "COMPLETE"), "Success");

    host.engine.publish(invitation("i"));
    EXPECT_EQ(host.view.requests.waitFor("i").state, "NEW");
    EXPECT_EQ(host.view.accept("i"), "Success");
    host.view.messages.waitFor("runHttpUrl");
}

TEST_F(Lists, IdsThatNeedEscapingAreFetchedAndFoundAgain) {
    // The markup spells the first id as the engine spells the second.
    host::Notification hidden = entry("<hidden>");
    // An empty object has nothing to display, so this entry is fetched but never reaches the
    // timeline.
    hidden.payload = "{}";
    host.engine.store({invitation("a&b", host::ago(1h)), invitation("a&amp;b", host::ago(2h))});
    openPanel();
    host.engine.publish({follower("\"x\"&y"), hidden});
    host.settle();
    EXPECT_THAT(host.engine.requests.last("GetDataByID").xml.texts("notification-ids/*"),
                ElementsAre("\"x\"&y", "<hidden>"));
    host.view.timeline.waitFor("&quot;x&quot;&amp;y");
    EXPECT_THAT(host.view.timeline.each(&ViewItem::id), ElementsAre("&quot;x&quot;&amp;y"));
    host.view.requests.waitForCount(2);
    // The view gets ids in escaped form. The engine's a&b becomes a&amp;b, and its a&amp;b becomes
    // a&amp;amp;b, so the two stay apart although the first now looks like the second.
    EXPECT_THAT(host.view.requests.each(&ViewItem::id), ElementsAre("a&amp;b", "a&amp;amp;b"));

    EXPECT_EQ(host.view.click("&quot;x&quot;&amp;y", 0), "Success");
    EXPECT_EQ(host.tray.click(host.tray.toasts.waitFor()), "Success");
    // This is the view's spelling, so it means the engine's a&b. The message checked next carries
    // the id as the view spelled it.
    host.view.accept("a&amp;b");
    EXPECT_EQ(host.view.messages.waitFor("runHttpUrl").text("requests/request/notificationID"), "a&amp;b");
}

TEST_F(Lists, TheHeaderFollowsEveryChangeOfAnInvitation) {
    openPanel();
    const auto deliver = [this](const std::string& id, const std::string& state) {
        // Counted before the delivery. Counted afterwards, a quick update would be included
        // already and the wait for one more would not end as meant.
        const size_t sent = host.view.requests.count(id);
        host.engine.deliver({inState(invitation(id), state)});
        host.settle();
        return host.view.requests.waitForCount(sent + 1, id).back().state;
    };
    deliver("a", "NEW");
    deliver("b", "NEW");
    // A repeated delivery reaches the view again but does not raise the number of invitations,
    // which stays at two.
    deliver("b", "NEW");
    host.view.headers.waitForLast(Header{"2 Invites", false});

    host.view.reportState("a", "COMPLETE");
    host.view.headers.waitForLast(Header{"1 Invite", false});
    // A state does not go back. After COMPLETE a late NEW is still shown as COMPLETE, EXPIRED
    // replaces it, and the next NEW leaves EXPIRED in place.
    EXPECT_EQ(deliver("a", "NEW"), "COMPLETE");
    EXPECT_EQ(deliver("a", "EXPIRED"), "EXPIRED");
    EXPECT_EQ(deliver("a", "NEW"), "EXPIRED");
    host.view.headers.waitForLast(Header{"1 Invite", false});

    // Hiding the list sets the header's flag, and the arrival of a new invitation clears it again.
    host.view.showRequests(false);
    host.view.headers.waitForLast(Header{"1 Invite", true});
    deliver("c", "NEW");
    host.view.headers.waitForLast(Header{"2 Invites", false});
    // Accepting c leaves b as the one open invitation. Once b expires, header and badge are both
    // empty.
    host.view.accept("c");
    host.view.headers.waitForLast("1 Invite");
    deliver("b", "EXPIRED");
    host.view.headers.waitForLast(Header{});
    host.dock.badges.waitForLast(host::Badge{});
}

TEST_F(Lists, AReloadedViewGetsWhatIsStillOpen) {
    host::Notification joined = invitation("joined");
    joined.subType = subtypes::kAcceptSelf;
    // Same id as the first entry, with a newer stamp and another text. The reloaded view must
    // still get the first version: in second place, with the text News.
    host::Notification changed = entry("old", host::ago(1min));
    changed.payload = R"({"timeline": {"content": "Changed"}})";
    openPanel();
    host.engine.deliver({entry("old", host::ago(2h)), entry("new", host::ago(1h)), inState(entry("done"), "COMPLETE"),
                         joined, invitation("busy"), inState(invitation("gone"), "EXPIRED"), appUpdate("u", "app")});
    host.engine.deliver({changed});
    host.settle();
    // Accepting alone does not close an invitation. No outcome has been reported for it, so the
    // reloaded view gets it as NEW.
    host.view.accept("busy");
    // Cleared before the reload, so that the counts below cover only what the reloaded view
    // receives.
    host.clearRecords();

    host.view.init(true);
    host.view.documentReady();
    host.view.timeline.waitForCount(2);
    host.view.requests.waitFor();
    EXPECT_THAT(host.view.timeline.each(&ViewItem::id), ElementsAre("new", "old"));
    EXPECT_EQ(host.view.timeline.last("old").html, "News");
    EXPECT_THAT(host.view.requests.each(&ViewItem::id), ElementsAre("busy"));
    EXPECT_EQ(host.view.requests.last().state, "NEW");
    EXPECT_EQ(host.view.requests.last().xml.count("state | timeString"), 2);
}

TEST_F(Lists, AContextHoldsOneAppUpdateAndUpdateAllPressesEachOnce) {
    // Holds characters that markup must escape. The apps panel has to receive the context
    // unchanged.
    const std::string context = "A&B <2>";
    openPanel();
    // Updates 1 and 2 agree in context and subtype and count as one. Update 4 differs in subtype
    // from 3, which has not expired, so it is turned away with the log line below. Update 5 has
    // expired, so 6 may take its place.
    host.engine.deliver({appUpdate("1", context), appUpdate("2", context), appUpdate("3", "other"),
                         appUpdate("4", "other", subtypes::kNewAppAvailable),
                         inState(appUpdate("5", "replaced"), "EXPIRED"),
                         appUpdate("6", "replaced", subtypes::kNewAppAvailable)});
    host.settle();
    EXPECT_TRUE(
        host.log.has("same context but different subtype and existing object was not expired: Context : other"));

    host.view.send("UpdateAllClicked");
    // The second press must add no action. A repeat would also spoil the exact list of three at
    // the end.
    host.view.send("UpdateAllClicked");
    host.appsPanel.actions.waitForCount(2);
    EXPECT_THAT(host.appsPanel.actions.each(&UserAction::context), ElementsAre(context, "other"));
    host.view.send("UpdateAllNewAppClicked");
    host.appsPanel.actions.waitForCount(3);
    EXPECT_THAT(host.appsPanel.actions.each(&UserAction::context), ElementsAre(context, "other", "replaced"));
}

TEST_F(Lists, AClickOnAToastIsReportedAndShowsOnlyAdmittedActivity) {
    constexpr const char* kEvent = "VOSK_ALL_PANELS_OS_NOTIFICATION";
    openPanel();
    host.engine.publish(follower("f"));
    // Kept, because the same toast is clicked once before and once after the preference changes.
    const host::Toast toast = host.tray.toasts.waitFor();
    host.tray.click(toast);
    const host::Event first = host.analytics.events.waitFor(kEvent);
    EXPECT_EQ(first.param("Product_ID"), "Home");
    EXPECT_EQ(first.param("VOSK_newsFeed_type"), "GalvoroUserFollower");
    host.view.messages.waitFor("ShowNewActivity");
    host.preferences.setShowSwitch("galvoro.general.showTimelineNotifications", false);
    host.tray.click(toast);
    // The click is reported although the switch is off. Waiting for this event makes sure that the
    // click was taken before the messages are counted.
    host.analytics.events.waitForCount(2, kEvent);
    EXPECT_EQ(host.view.messages.count("ShowNewActivity"), 1);

    host.engine.publish(invitation("i"));
    host.tray.click(host.tray.toasts.waitForCount(2).back());
    const host::Event third = host.analytics.events.waitForCount(3, kEvent).back();
    EXPECT_EQ(third.param("Product_ID"), "UC");
    EXPECT_EQ(third.param("VOSK_CollabType"), "QIX_Invites");
}

// Shows most under the thread sanitizer.
TEST_F(Lists, RepliesScrollsAndResetsMayRunAtOnce) {
    for (int i = 0; i < 40; ++i) {
        host.engine.store({entry("n" + std::to_string(i)), invitation("i" + std::to_string(i))});
    }
    openPanel();
    {
        // Leaving the block asks this thread to stop and joins it, so no reply or scroll from here
        // can disturb the quiet check that follows.
        const std::jthread replies([this](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                // The invitation i0 is in the engine's store already, so however often it comes,
                // the header must stay at 40.
                host.engine.deliver({invitation("i0")}, host::channel::kRequestsPage);
                host.engine.deliverRaw(host::errorDocument("kind"), host::channel::kRequestsPage);
                host.view.scroll();
                std::this_thread::sleep_for(1ms);
            }
        });
        for (int round = 0; round < 2; ++round) {
            host.send("PYX_NETWORK_ERROR_RETRY");
            host.clearRecords();
            host.view.documentReady();
            host.view.headers.waitFor("40 Invites");
        }
    }
    // With the other thread gone, a last reset and reload must show exactly one page of ten, with
    // no trace of replies from earlier rounds.
    host.send("PYX_NETWORK_ERROR_RETRY");
    host.engine.waitUntilIdle();
    host.clearRecords();
    host.loadView();
    EXPECT_EQ(host.view.timeline.waitForCount(10).size(), 10);
    host.view.headers.waitForLast("40 Invites");
}

using ListsFromInside = support::LinkedPanelTest;

TEST_F(ListsFromInside, AResetStopsThePollingThreadByItself) {
    openPanel();
    NotificationsManager& manager = *GlobalContext::GetInstance()->m_notificationsManager;
    // Runs on a thread of its own so that the test can time it. The future waits in its
    // destructor, so the call has ended before the reference it uses goes away.
    auto reset = std::async(std::launch::async, [&] { return manager.resetNotifications(true); });
    // Within the polling interval of 15 s, at whose end a thread that was stopped but not woken would end too.
    EXPECT_EQ(reset.wait_for(std::chrono::seconds(14)), std::future_status::ready);

    // All kinds had run out; after the reset they are asked for again.
    manager.startFetchingUpdatesAndRequestsNotifications();
    // Two passes over the seven invitation kinds make 14 queries, one pass before the reset and
    // one after.
    host.engine.waitForKindQueries(14);
}

}  // namespace
}  // namespace RoriZazurOZ
