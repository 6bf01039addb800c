// When a session registers, loads and is reset.
#include "processor/processor_test.h"

namespace processor_test {
namespace {

using host::Badge;
using host::Header;
using host::ViewItem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;
namespace channel = host::channel;

using Session = ProcessorTest;

// Signing in only registers with the command centre and the engine. The load waits for the view's
// document, and a second ready report does not repeat it.
TEST_F(Session, SignInRegistersAndTheReadyViewLoadsOnce) {
    // The locale holds characters that XML reserves. The last line reads it back out of
    // InitLocale, which fails if it went into that message unescaped.
    host.localisation.setLocale("x</locale><y>&");
    start();
    host.container.signIn();

    EXPECT_THAT(
        host.commandCentre.registeredTypes(),
        ElementsAre(channel::kTimelinePage, channel::kRequestsPage, channel::kHistoryPage, channel::kRequestsSignal,
                    channel::kRequestsData, channel::kTimelineSignal, channel::kTimelineData, "vosk.serverTimestamp",
                    "vosk.home.BL.Notifications.ShowUpdatesAndRequestsView"));
    ASSERT_THAT(host.engine.requests.each(&host::EngineRequest::channel, "RegisterObservers"),
                ElementsAre(channel::kTimelineSignal, channel::kRequestsSignal));
    const host::Xml timeline = host.engine.requests.last(channel::kTimelineSignal).xml;
    EXPECT_EQ(timeline.count("Observers/Observer"), 26);
    EXPECT_THAT(timeline.texts("Observers/Observer[not(sub-type)]/type"), ElementsAre("com.velto.vosk.generic.v1"));
    EXPECT_EQ(host.engine.requests.last(channel::kRequestsSignal).xml.count("Observers/Observer[sub-type]"), 9);
    EXPECT_EQ(loads(), 0);

    // Empties the journals, so that the counts and the order below are those of the load alone.
    host.clearRecords();
    host.loadView();
    host.view.documentReady();

    std::vector<std::string> order = among(host.messages, {"InitLocale", "InitData", "vosk.notifications"});
    // More vosk.notifications may have arrived by now, so only the first three names are compared.
    // If fewer came, resize pads with empty names and the comparison fails.
    order.resize(3);
    EXPECT_THAT(order, ElementsAre("InitLocale", "InitData", "vosk.notifications"));
    EXPECT_EQ(host.engine.requests.waitFor().channel, channel::kTimelinePage);
    EXPECT_EQ(host.engine.requests.count(channel::kTimelinePage), 1);
    EXPECT_EQ(host.messages.count("selfUpdatedNotificationRequestToContainer"), 1);
    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(host.view.messages.last("InitLocale").text("locale"), "x</locale><y>&");
}

// A ready report from before the sign-in does not count for the new session: only the empty header
// reaches the view until a document reports ready again.
TEST_F(Session, SignInOverAReadyViewWaitsForTheNextDocument) {
    start();
    host.view.documentReady();
    host.container.signIn();
    host.send("tidemillLaunched");
    EXPECT_EQ(loads(), 0);
    host.view.headers.waitFor();
    EXPECT_THAT(host.view.headers.all(), ElementsAre(Header{}));

    host.send("tidemillTerminated");
    host.view.documentReady();
    EXPECT_EQ(host.view.messages.waitForCount(1, "InitLocale").size(), 1);
}

struct CommandLineCase {
    const char* name;
    const char* options;
    // Whether the load runs inside the sign-in call itself, before the view has reported anything.
    bool loadsAtSignIn;
};

class CommandLine : public ProcessorTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLine, DecidesWhetherSignInWaitsForTheView) {
    start();
    EXPECT_EQ(host.send("ProcessCommandLine", std::string("<line>") + GetParam().options + "</line>"), kSuccess);
    // A later command line without options must not undo what the first one set.
    host.send("ProcessCommandLine", "<line/>");
    host.container.signIn();
    EXPECT_EQ(loads(), GetParam().loadsAtSignIn ? 1 : 0);

    host.view.documentReady();
    // One load in both cases: the report either starts the load that was waiting or finds it done
    // and adds none.
    EXPECT_EQ(loads(), 1);
}

// Either option alone is enough to load at sign-in; the last row spells out both of the values
// that wait.
INSTANTIATE_TEST_SUITE_P(
    , CommandLine,
    ::testing::Values(CommandLineCase{"ClosedWindow", "<closeWindow>true</closeWindow>", true},
                      CommandLineCase{"NoWaiting", "<waitForRegistration>false</waitForRegistration>", true},
                      CommandLineCase{"Ordinary",
                                      "<closeWindow>false</closeWindow><waitForRegistration>true</waitForRegistration>",
                                      false}),
    [](const auto& row) { return row.param.name; });

TEST_F(Session, ARebuiltViewGetsWhatIsHeldWithoutMoreThreads) {
    host.engine.store({entry("e1"), invitation("i1")});
    openPanel();
    // Taken with the panel open and compared after two reloads, so a reload that left its old
    // threads running beside new ones would show.
    const size_t threads = support::threadCount();

    // Without the reload flag the view gets its INIT again but no second load: the records are not
    // cleared here, so the count stays at 1.
    EXPECT_EQ(host.view.init(false), kSuccess);
    host.view.documentReady();
    EXPECT_EQ(host.messages.last("INIT").text("tabDisplayName"), "Home");
    EXPECT_EQ(loads(), 1);

    // Clears the records first, so that a count of 1 means one new load and the waits cannot be
    // met by items of an earlier one.
    const auto expectReload = [&] {
        host.clearRecords();
        host.view.documentReady();
        EXPECT_EQ(loads(), 1);
        host.view.timeline.waitFor("e1");
        host.view.requests.waitFor("i1");
    };
    host.view.init(true);
    expectReload();
    // The end of the render process asks for a reload by itself, without an init that carries the
    // flag.
    host.send("OnRenderProcessTerminated");
    expectReload();
    EXPECT_EQ(support::threadCount(), threads);
}

TEST_F(Session, NothingReachesAViewThatHasQuit) {
    openPanel();
    EXPECT_EQ(host.view.quit(), "0");
    host.clearRecords();

    host.engine.publish({entryWithToast("e1"), invitation("i1")});
    host.settle();
    host.view.scroll();
    host.view.visitPanel("FilesPanel_BL");
    host.engine.waitUntilIdle();
    // The dock and the tray do not depend on the view. Both items raise a toast, but the badge
    // shows 1, since only the invitation counts towards it.
    host.dock.badges.waitForLast(Badge{true, 1});
    EXPECT_EQ(host.tray.toasts.waitForCount(2).size(), 2);
    host.container.signOut();
    host.dock.badges.waitForLast(Badge{});
    EXPECT_THAT(host.view.messages.all(), IsEmpty());

    host.openPanel();
    host.view.timeline.waitFor("e1");
}

TEST_F(Session, TheNewestEntriesComeBackAfterARetryAndAfterARepeatedSignIn) {
    for (int i = 0; i < 15; ++i) {
        host.engine.store(entry("e" + std::to_string(i)));
    }
    host.engine.store(invitation("i1"));
    openPanel();
    host.view.timeline.waitForCount(10);
    const std::vector<std::string> firstPage = host.view.timeline.each(&ViewItem::id);
    ASSERT_EQ(firstPage.size(), 10);
    host.dock.badges.waitForLast(Badge{true, 1});

    // The reset is checked before loadView, which starts threads and fills the header and the
    // badge again. The records are cleared in between, so that the old first page cannot satisfy
    // the wait for the new one.
    const auto expectTheSameLoad = [&] {
        EXPECT_EQ(host.view.header(), Header{});
        EXPECT_EQ(host.dock.badge(), Badge{});
        EXPECT_TRUE(moduleThreadsEnd());
        host.clearRecords();
        host.loadView();
        host.view.timeline.waitForCount(firstPage.size());
        EXPECT_EQ(host.view.timeline.each(&ViewItem::id), firstPage);
        host.dock.badges.waitForLast(Badge{true, 1});
    };

    // The error only brings up the alert; acting on that alert is what resets the session.
    EXPECT_EQ(host.send("PYX_NETWORK_ERROR"), kSuccess);
    const host::Message alert = host.messages.last("ShowAlert");
    EXPECT_EQ(alert.text("isModal"), "true");
    EXPECT_EQ(host.container.actOnAlert(alert), kSuccess);
    EXPECT_FALSE(host.messages.has("CreateView"));
    expectTheSameLoad();

    host.container.signIn();
    expectTheSameLoad();
}

TEST_F(Session, AScrollBeforeTheLoadDoesNotBlockLaterOnes) {
    start();
    host.view.documentReady();
    host.container.signIn();
    // There is no loaded timeline to extend yet. If this scroll left a request marked as under
    // way, the first scroll after the load would be refused.
    host.view.scroll();
    host.engine.waitUntilIdle();
    host.loadView();

    // With the engine held, the first scroll's request stays unanswered, so the second one fails
    // because a page is still awaited.
    host.engine.hold();
    EXPECT_EQ(host.view.scroll(), kSuccess);
    EXPECT_EQ(host.view.scroll(), kFailure);
}

TEST_F(Session, AgesAreMeasuredByTheLastUsableServerTime) {
    openPanel();
    EXPECT_EQ(host.engine.sendServerTime(host::ago(-3h)), kSuccess);
    // Zero and a text that is no number are both answered with success but must leave the clock
    // three hours ahead. The 4 hrs below are those three plus the entry's own age.
    EXPECT_EQ(host.engine.sendServerTime(0), kSuccess);
    EXPECT_EQ(host.send("vosk.serverTimestamp", "<server-timestamp>soon</server-timestamp>"), kSuccess);

    host.engine.publish(entry("e1"));
    EXPECT_EQ(host.view.timeline.waitFor("e1").timeString, "4 hrs ago");
}

// The thread's first pass is the only one that comes within a minute, so an entry has to be filed, shown and aged in
// the middle of the load.
TEST_F(Session, ChangedTimeTextsAreSentToTheView) {
    start();
    // Keeps the engine from answering the load's requests, so that the entry comes exactly when
    // the hook below delivers it.
    host.engine.hold();
    host.container.signIn();
    host.setHook("GetHiddenPanelListXml", [this](const host::Message&) {
        host.engine.deliver({entry("e1")}, channel::kTimelinePage);
        // Set only after the entry is delivered, so that the entry is filed by the old clock and
        // its text is out of date once the clock jumps.
        host.setHook("vosk.notifications",
                     [this](const host::Message&) { return host.engine.sendServerTime(host::ago(-3h)); });
        return std::nullopt;
    });
    host.view.documentReady();

    EXPECT_THAT(host.view.messages.waitFor("UpdateTimestamp").texts("Notifications/Notification/*"),
                ElementsAre("e1", "4 hrs ago"));
}

}  // namespace
}  // namespace processor_test
