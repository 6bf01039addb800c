// What the processor adds to a click: the window, the remembered panel, the header, the guide and the events.
#include "processor/processor_test.h"

namespace processor_test {
namespace {

using host::Badge;
using host::Event;
using host::Header;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;
namespace subtypes = RoriZazurOZ::subtypes;

class Actions : public ProcessorTest {
protected:
    // The panels that the next ready view is told to open, once there are at least `wanted`.
    std::vector<std::string> reopenView(size_t wanted = 0) {
        host.clearRecords();
        host.view.documentReady();
        std::vector<std::string> panels;
        for (const host::Message& message : host.view.messages.waitForCount(wanted)) {
            // A switch of tabs is listed by the panel it names, and other messages by their own
            // name.
            panels.push_back(message.name == "SwitchTabOnClick" ? message.text("panelId") : message.name);
        }
        return panels;
    }

    std::string menuEntry(const std::string& field) {
        return host::Xml(host.send("GetMenuList")).text("menuitem/" + field);
    }
};

TEST_F(Actions, AToastRaisesTheWindowUnlessItsContextForbidsIt) {
    openPanel();
    // The second entry carries a click action of its own, which is what keeps the window down.
    host.engine.publish({entryWithToast("plain"), entryWithToast("quiet", R"("clickAction": "openURL")")});
    host.settle();

    EXPECT_EQ(host.tray.click(host.tray.toasts.waitFor("quiet")), kSuccess);
    EXPECT_FALSE(host.messages.has("ShowContainerWindow"));

    // With the invitations showing, the click also has to hide them and switch the panel.
    host.view.showRequests(true);
    EXPECT_EQ(host.tray.click(host.tray.toasts.waitFor("plain")), kSuccess);
    // ShowContainerWindow is sent asynchronously, so its place among the three is not fixed. The
    // order of the other two is checked on the next line.
    EXPECT_THAT(among(host.messages, {"ShowContainerWindow", "HideUR", "SwitchToVeziVavov"}, 3),
                UnorderedElementsAre("ShowContainerWindow", "HideUR", "SwitchToVeziVavov"));
    EXPECT_THAT(among(host.messages, {"HideUR", "SwitchToVeziVavov"}), ElementsAre("HideUR", "SwitchToVeziVavov"));
    EXPECT_TRUE(host.messages.last("ShowContainerWindow").isAsync);

    EXPECT_EQ(host.send("updateRequestViewOSTrayAction", "not XML"), kFailure);
    // Input that cannot be parsed fails but still raises the window, hence the second message.
    EXPECT_EQ(host.messages.waitForCount(2, "ShowContainerWindow").size(), 2);
}

TEST_F(Actions, AToastClickedWhileTheViewIsClosedChoosesWhatItOpensNext) {
    openPanel();
    host.appsPanel.announceUpdates(1);
    host.engine.deliver({entryWithToast("e1"), invitation("i1"), appUpdate("about-u1", "u1")});
    host.settle();
    // Selects by id because three toasts are recorded and their order is not relied on.
    const auto toastOf = [&](const std::string& id) {
        return host.tray.toasts.waitForCount(1, [&](const host::Toast& toast) { return toast.id() == id; }).back();
    };
    const std::pair<host::Toast, const char*> cases[] = {
        {toastOf("e1"), "ZureDivuv_OV"},
        {toastOf("u1"), "AppsPanel_UI"},
        {toastOf("i1"), "MSG_WILL_SHOW_UR"},
    };

    for (const auto& [toast, opened] : cases) {
        SCOPED_TRACE(opened);
        host.view.quit();
        EXPECT_EQ(host.tray.click(toast), kSuccess);
        // The click found no view, so its target is remembered and given to the next view that
        // gets ready.
        EXPECT_THAT(reopenView(1), ElementsAre(opened));

        // The view is open by now, so this click must leave nothing behind for the following one.
        host.tray.click(toast);
        EXPECT_THAT(reopenView(), IsEmpty());
    }
}

TEST_F(Actions, HeaderAndBadgeFollowTheInvitations) {
    constexpr int kSenderLink = 3;
    host.engine.store({fromAda("i1", subtypes::kCoOwnProjectInvite), invitation("i2")});
    openPanel();
    host.clearRecords();

    // An id that is not held fails and leaves the header alone.
    EXPECT_EQ(host.view.clickRequest("unknown", 1), kFailure);
    EXPECT_FALSE(host.view.headers.has());
    EXPECT_EQ(host.view.clickRequest("i1", kSenderLink), kSuccess);
    host.view.headers.waitForLast(Header{"2 Invites", false});

    // An answered invitation leaves the count, which takes the header from 2 to 1 and the badge
    // with it.
    EXPECT_EQ(host.view.reportState("i1", "COMPLETE"), kSuccess);
    host.view.headers.waitForLast(Header{"1 Invite", false});
    host.dock.badges.waitForLast(Badge{true, 1});

    host.view.showRequests(true);
    host.analytics.events.waitFor("VOSK_UC_VISITS");
    host.view.showRequests(false);
    // Showing and then hiding the invitations makes one visit, not two.
    EXPECT_EQ(host.analytics.events.count("VOSK_UC_VISITS"), 1);
    host.view.headers.waitForLast(Header{"1 Invite", true});

    host.view.reportState("i2", "EXPIRED");
    // Without invitations the header and the badge return to their defaults instead of showing a
    // zero.
    host.view.headers.waitForLast(Header{});
    host.dock.badges.waitForLast(Badge{});
}

TEST_F(Actions, AFailedAnswerIsReportedAsItsFlagsAsk) {
    host.engine.store(invitation("i1"));
    openPanel();
    host.clearRecords();
    const auto effects = [&](size_t count) {
        // Waits for the given number of messages and then clears them, so the next call sees only
        // the effects of the next failure.
        auto names =
            among(host.messages, {"ShowTrayNotification", "vosk.analytics.wex.sendEvent", "ShowHeaderBar"}, count);
        host.messages.clear();
        return names;
    };

    EXPECT_EQ(host.view.reportFailure("i1", 500), kSuccess);
    EXPECT_THAT(effects(2), UnorderedElementsAre("ShowHeaderBar", "vosk.analytics.wex.sendEvent"));
    // An error 500 leaves the invitation's state on the server untouched, unlike the 404 below.
    EXPECT_FALSE(host.engine.requests.has("UpdateServerNotification"));
    auto params = host.analytics.events.waitFor("VOSK_UC_ERRORS").params;
    // Only the first seven parameters are compared. If there were fewer, the empty pairs added
    // here would fail the match.
    params.resize(7);
    EXPECT_THAT(params,
                ElementsAre(Pair("Product_ID", "UC"), Pair("VOSK_NotificationType", "RequestForAction"),
                            Pair("VOSK_newsFeed_type", "FolderCollaborationInvite"), Pair("Error_Type", "RequestError"),
                            Pair("Error_Code", "500"), Pair("Error_Subcode", "error,Request failed"),
                            Pair("VOSK_CollabType", "QIX_Invites")));

    // This id was never stored, and its markup characters must come back unchanged from the XML
    // request checked below.
    EXPECT_EQ(host.view.reportFailure("gone<&>", 404), kSuccess);
    // Here the user gets a toast and no event is sent, the reverse of the first case.
    EXPECT_THAT(effects(2), UnorderedElementsAre("ShowHeaderBar", "ShowTrayNotification"));
    EXPECT_EQ(host.tray.toasts.last().message, "Sorry, this invitation is no longer valid.");
    EXPECT_THAT(
        host.engine.requests.waitFor("UpdateServerNotification").xml.texts("notification/* | requestor-namespace"),
        ElementsAre("gone<&>", "EXPIRED", "vosk.home.BL.notifications.State.Update"));
}

TEST_F(Actions, AnnouncedAppsAreCountedTogetherAndInstalledByKind) {
    openPanel();
    EXPECT_EQ(host.appsPanel.announceUpdates(1), kSuccess);
    EXPECT_EQ(host.appsPanel.announceNewApps(1), kSuccess);
    // The 9 must not enter the total: the toast below counts one update and one new app, 2
    // together.
    EXPECT_EQ(
        host.core.changeProperty("productsAppListChanged", host::Element("updatesAvailableRequest").with("count", "9")),
        kSuccess);
    EXPECT_EQ(host.core.changeProperty("UpdatesRequestDone", host::Element("updatesAvailableRequest")), kSuccess);
    host.engine.deliver({appUpdate("n1", "update")});
    host.engine.deliver({appUpdate("n2", "new-app", subtypes::kNewAppAvailable)});
    host.settle();
    host.tray.toasts.waitFor();
    // One toast covers both announcements and both delivered notifications.
    EXPECT_THAT(host.tray.toasts.each(&host::Toast::message), ElementsAre("You have 2 App updates available"));

    host.view.send("UpdateAllNewAppClicked");
    host.appsPanel.actions.waitFor();
    EXPECT_THAT(host.appsPanel.actions.each(&host::UserAction::context), ElementsAre("new-app"));
    // Installing the new apps is not reported as an update of everything.
    EXPECT_FALSE(host.analytics.events.has("VOSK_UC_UPDATE_ALL"));
    host.view.send("UpdateAllClicked");
    host.appsPanel.actions.waitForCount(2);
    EXPECT_THAT(host.appsPanel.actions.each(&host::UserAction::context), ElementsAre("new-app", "update"));
    host.analytics.events.waitFor("VOSK_UC_UPDATE_ALL");
}

TEST_F(Actions, TheMenuEntryOpensTheInvitationsOnceLoaded) {
    start();
    EXPECT_EQ(host.send("GetTabDisplayName"), "Home");
    // The entry is there from the start but stays disabled until the panel is open.
    EXPECT_THAT(host::Xml(host.send("GetMenuList")).texts("/menuItemList/menuitem/*"),
                ElementsAre("ViewUR", "false", "View Invites", "65"));
    openPanel();
    // Only an explicit "false" disables the entry; an empty answer leaves it enabled.
    for (const auto& [answer, enabled] : {std::pair{"true", "true"}, {"", "true"}, {"false", "false"}}) {
        host.setReply("ShouldEnableUR", answer);
        EXPECT_EQ(menuEntry("enabled"), enabled) << answer;
    }

    const auto click = [&](const std::string& context, size_t count = 0) {
        // Cleared before each click so that the list holds the effects of this one alone.
        host.messages.clear();
        host.send("ContainerMenuItemClicked", "<item><context>" + context + "</context></item>");
        return among(host.messages, {"ShowHeaderBar", "MSG_WILL_SHOW_UR", "UpdateDock"}, count);
    };
    EXPECT_THAT(click("Other"), IsEmpty());
    // Nothing is pending yet, so no header is sent along.
    EXPECT_THAT(click("ViewUR", 1), ElementsAre("MSG_WILL_SHOW_UR"));
    host.engine.publish(invitation("i1"));
    host.settle();
    // With an invitation the header goes out before the list is announced.
    EXPECT_THAT(click("ViewUR", 2), ElementsAre("ShowHeaderBar", "MSG_WILL_SHOW_UR"));
    host.view.headers.waitForLast(Header{"1 Invite", false});
    host.view.showRequests(true);
    // The invitations are already showing, so they are not announced again.
    EXPECT_THAT(click("ViewUR", 1), ElementsAre("ShowHeaderBar"));
}

TEST_F(Actions, TheLinksOfTheEmptyFeedCompleteGuideSteps) {
    start();
    // All four actions succeed, including the ones with a negative index and with no index, but
    // just two of them are expected to record an event.
    for (const char* link : {"<itemIndex>2</itemIndex>", "<itemIndex>-1</itemIndex>", "<itemIndex>1</itemIndex>", ""}) {
        EXPECT_EQ(host.view.send("ActivityFeedEmptyViewAction", std::string("<data>") + link + "</data>"), kSuccess);
    }
    host.analytics.events.waitForCount(2);
    EXPECT_THAT(host.analytics.events.each(&Event::code), ElementsAre("VOSK_HOME_QS_LINK_GVO", "VOSK_HOME_QS_DL_APP"));
    // The preferences are polled because they may be written later than the events are recorded.
    EXPECT_TRUE(support::eventually([this] {
        return host.preferences.get("GettingStartedLinkGalvoro") == "1" &&
               host.preferences.get("GettingStartedDownloadUpdate") == "1";
    }));
    EXPECT_THAT(host.view.messages.all(), IsEmpty());
}

}  // namespace
}  // namespace processor_test
