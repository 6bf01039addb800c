// Updates and new apps, as the user and the Apps panel meet them.
#include "notifications/apps/apps_test.h"
#include "support/eventually.h"
#include "support/samples.h"

namespace apps_test {
namespace {

using ::testing::ElementsAre;

// Works on its own copy, so a changed offer can be written directly inside a publish list.
host::Notification inState(host::Notification notification, const std::string& state) {
    notification.state = state;
    return notification;
}

class AppOffers : public AppsTest {
protected:
    // Each request to the Apps panel as "property context mode".
    // Once there are at least `wanted`.
    std::vector<std::string> requests(size_t wanted = 0) const {
        std::vector<std::string> texts;
        for (const host::UserAction& action : host.appsPanel.actions.waitForCount(wanted)) {
            // An action without a mode leaves the blank at the end, as in "userActionIgnoreUpdate
            // a&b ".
            texts.push_back(action.propertyId + ' ' + action.context + ' ' + action.mode);
        }
        return texts;
    }

    std::vector<std::string> reportedActions(size_t wanted = 0) const {
        std::vector<std::string> texts;
        // Only events of this name are counted, so feed or tutorial events can't satisfy the wait.
        for (const host::Event& event : host.analytics.events.waitForCount(wanted, "VOSK_UC_ACTION_TYPE")) {
            texts.push_back(event.param("VOSK_newsFeed_type") + ' ' + event.param("VOSK_ActionOnApps"));
        }
        return texts;
    }
};

TEST_F(AppOffers, AnnouncedUpdatesShareOneToastAndAreInstalledTogether) {
    openPanel();
    // The module is told to expect two updates, and they arrive in separate messages. The toast
    // must wait for the second, and the quotes in the first context must come back unchanged in
    // the install request.
    host.appsPanel.announceUpdates(2);
    publish({offer("pen&\"ink\"", kUpdate)});
    publish({offer("reader", kUpdate)});
    host.tray.toasts.waitFor();
    // The only toast, so none came for the first alone.
    EXPECT_THAT(host.tray.toasts.each(&host::Toast::message), ElementsAre("You have 2 App updates available"));

    // Neither offer belongs to the announced pair. The completed update must be left out of the
    // install-all request below, and the new app must answer to its own button.
    publish({offer("new", kNewApp), inState(offer("done", kUpdate), "COMPLETE")});
    publish({samples::entry("later")});
    EXPECT_EQ(host.view.timeline.waitFor().id, "later");  // after what the offers would have sent the view
    EXPECT_FALSE(host.view.messages.has("UpdateNotification"));
    EXPECT_EQ(host.dock.badge(), host::Badge{});

    host.view.send("UpdateAllClicked");
    // Sent twice on purpose: the updates are already being installed, so the second click must not
    // request them again.
    host.view.send("UpdateAllClicked");
    EXPECT_THAT(requests(2), ElementsAre("userActionProperty pen&\"ink\" update", "userActionProperty reader update"));
    host.appsPanel.actions.clear();
    host.view.send("UpdateAllNewAppClicked");
    EXPECT_THAT(requests(1), ElementsAre("userActionProperty new download"));
}

TEST_F(AppOffers, ASingleUpdateIsNamedAndLeadsToTheAppsPanel) {
    openPanel();
    host.appsPanel.announceUpdates(1);
    // An update that is already in progress does not count as available. One remains, so the toast
    // names the product instead of giving a number.
    publish({offer("a&b", kUpdate), inState(offer("running", kUpdate), "INPROGRESS")});

    EXPECT_EQ(toastOf("a&b").message, "Update available for Pen & Ink");
    expectLeadsTo(toastOf("a&b"), "AppsPanel_UI");
    EXPECT_FALSE(host.view.messages.has("MSG_WILL_SHOW_UR"));
}

TEST_F(AppOffers, AnIgnoredOfferStaysIgnoredAtTheNextLoadAndIsNotWaitedFor) {
    openPanel();
    publish({offer("a&b", kUpdate), offer("c'd", kNewApp)});
    EXPECT_EQ(host.view.clickRequest("a&b", kIgnore), "Success");
    EXPECT_EQ(host.view.clickRequest("c'd", kIgnore), "Success");
    EXPECT_THAT(requests(2), ElementsAre("userActionIgnoreUpdate a&b ", "userActionIgnoreNewAppUpdate c'd "));
    EXPECT_FALSE(host.messages.last("UserAction").xml().has("//componentMode"));
    EXPECT_TRUE(support::eventually([this] { return host.preferences.get("IgnoredUpdates") == "a&b,c'd"; }));
    EXPECT_THAT(reportedActions(2), ElementsAre("AppsUpdatesAvailable Ignore", "AppsNewAppAvailable Ignore"));

    // Signing out, emptying the engine and opening the panel again stands for the next load. Just
    // the stored list can then tell that the two offers were ignored.
    host.container.signOut();
    host.engine.clear();
    openPanel();
    // Two updates are announced but one of the two delivered is ignored. If the module still
    // waited for it, the toast about Reader would not come.
    host.appsPanel.announceUpdates(2);
    host.appsPanel.announceNewApps(1);
    publish({offer("a&b", kUpdate), offer("c'd", kNewApp), offer("wanted", kUpdate, {{"productName", "Reader"}})});
    host.tray.toasts.waitFor();
    EXPECT_THAT(host.tray.toasts.each(&host::Toast::message), ElementsAre("Update available for Reader"));
    EXPECT_EQ(host.log.last("Update ignored earlier : a&b").level, kLogWarn);
    // An ignored offer is not held after the reload, so a click on it finds nothing and fails.
    EXPECT_EQ(host.view.clickRequest("a&b", kInstall), "Failure");
}

TEST_F(AppOffers, IgnoringWhileOffersArriveLosesNoEntry) {
    constexpr int kCount = 20;
    std::vector<host::Notification> offers;
    std::string expected;
    for (int index = 0; index < kCount; ++index) {
        offers.push_back(offer(std::to_string(index), kUpdate));
        // Builds "0,1,2" and so on up to 19, the order in which the offers are ignored below. An
        // entry that is lost, repeated or misplaced makes the final comparison fail.
        expected += (expected.empty() ? "" : ",") + std::to_string(index);
    }
    openPanel();
    publish(offers);
    for (int index = 0; index < kCount; ++index) {
        // Every round delivers all offers again, including those ignored in earlier rounds.
        host.engine.publish(offers);            // the worker consults the list,
        host.view.visitPanel("FilesPanel_BL");  // while this reloads it
        host.view.clickRequest(std::to_string(index), kIgnore);
    }
    host.settle();
    EXPECT_EQ(host.preferences.get("IgnoredUpdates"), expected);
}

TEST_F(AppOffers, InstallsOnceAndCancelsInAnyState) {
    openPanel();
    publish({offer("update", kUpdate), offer("new", kNewApp)});
    // The second install is swallowed because the first is under way, while cancel goes through.
    // The new app is cancelled without having been installed, and the install after that requests
    // nothing.
    for (const int button : {kInstall, kInstall, kCancel}) {
        host.view.clickRequest("update", button);
    }
    for (const int button : {kCancel, kInstall}) {
        host.view.clickRequest("new", button);
    }
    EXPECT_THAT(requests(3), ElementsAre("userActionProperty update update", "userActionProperty update cancel",
                                         "userActionProperty new cancel"));
    EXPECT_THAT(reportedActions(2),
                ElementsAre("AppsUpdatesAvailable CancelUpdate", "AppsNewAppAvailable CancelDownload"));
}

TEST_F(AppOffers, OnlyAnIndexThatBeginsWithAKnownNumberActs) {
    openPanel();
    publish({offer("u", kUpdate)});
    EXPECT_EQ(host.view.clickRequest("u", {}), "Failure");
    // These are answered with "Success" but must do nothing: empty text, words, a lone sign,
    // numbers that belong to no button, and one too large for a 32-bit integer. Text that was
    // wrongly read as a number could hit a real button, such as ignore, so the stored list is
    // checked too.
    for (const char* index : {"", "ignore", "-", "2", "-1", "18", "99999999999"}) {
        EXPECT_EQ(host.view.clickRequest("u", index), "Success") << index;
    }
    EXPECT_THAT(requests(), ElementsAre());
    EXPECT_THAT(reportedActions(), ElementsAre());
    EXPECT_EQ(host.preferences.get("IgnoredUpdates").value_or(""), "");

    // The digits at the front count and the rest is dropped, so this acts as 12.
    host.view.clickRequest("u", "12abc");
    host.view.messages.waitFor("SwitchTabOnClick");
    EXPECT_THAT(tabs(), ElementsAre("AppsPanel_UI"));
    host.analytics.events.waitFor("VOSK_HOME_QS_DL_APP");
}

TEST_F(AppOffers, LinksAreReportedAndSomeOpenTheProductPage) {
    // The release notes link of an update opens the page just for the type AppUpdate; for the
    // other two types it is merely reported. A new app opens it for WhatsNew as well. Close and
    // more information mean nothing to a new app: the click succeeds, but nothing is reported.
    const struct {
        const char* subType;
        const char* updateType;
        int link;
        std::vector<std::string> reported;
        std::vector<std::string> pages;
    } cases[] = {
        {kUpdate, "WhatsNew", kReleaseNotes, {"AppsUpdatesAvailable What'sNew"}, {}},
        {kUpdate, "BugFixes", kReleaseNotes, {"AppsUpdatesAvailable BugFix"}, {}},
        {kUpdate, "AppUpdate", kReleaseNotes, {"AppsUpdatesAvailable What'sNew"}, {kInfoUrl}},
        {kUpdate, "AppUpdate", kClose, {"AppsUpdatesAvailable Close"}, {}},
        {kUpdate, "AppUpdate", kMoreInformation, {"AppsUpdatesAvailable MoreInformation"}, {}},
        {kNewApp, "WhatsNew", kReleaseNotes, {"AppsNewAppAvailable What'sNew"}, {kInfoUrl}},
        {kNewApp, "WhatsNew", kClose, {}, {}},
        {kNewApp, "WhatsNew", kMoreInformation, {}, {}},
    };
    openPanel();
    for (const auto& [subType, updateType, link, reported, pages] : cases) {
        // Subtype, link and type together differ in every row, so each case works on an offer of
        // its own and not on one that an earlier click has changed.
        const std::string context = subType + std::to_string(link) + updateType;
        SCOPED_TRACE(context);
        host.clearRecords();
        publish({offer(context, subType, {{"updateType", updateType}, {"ProdInfoURL", kInfoUrl}})});
        EXPECT_EQ(host.view.clickRequest(context, link), "Success");
        EXPECT_EQ(reportedActions(reported.size()), reported);
        host.container.jumps.waitForCount(pages.size());
        EXPECT_EQ(host.container.jumps.each(&host::Jump::url), pages);
        EXPECT_THAT(requests(), ElementsAre());
    }
}

TEST_F(AppOffers, ANewAppNeedsAContextAndAKnownUpdateType) {
    openPanel();
    host.appsPanel.announceNewApps(1);
    // The same gaps are harmless in an update, as the end of this test shows: an empty context and
    // an unknown type still lead to a toast. AppUpdate is a type that updates have and new apps do
    // not.
    expectRejected(offer("", kNewApp), "Update context should not be empty... <product>");
    expectRejected(offer("n", kNewApp, {{"updateType", "AppUpdate"}}), "Undefined update type... <product>");

    publish({offer("", kUpdate, {{"updateType", "anything"}})});
    EXPECT_EQ(toastOf("").message, "Update available for Pen & Ink");
}

// Gives the notification an id that differs from the context in its payload, which lets two offers
// collide on one but not on the other.
host::Notification withEngineId(host::Notification notification, const std::string& id) {
    notification.id = id;
    return notification;
}

// Offers that are easily lost: ignored ones delivered again, ones whose ids collide, and a single new app.
struct OfferCase {
    // Becomes part of the test's name, so it has to be unique and free of spaces and punctuation.
    const char* name;
    const char* storedIgnoredList;  // as an earlier version of the module may have left it
    // Already in the engine when the panel opens, and expected in the view at the end whatever was
    // delivered since.
    std::vector<host::Notification> stored;
    int updates;
    int newApps;
    std::vector<host::Notification> delivered;
    const char* ignored;                 // a context that the user ignores, after which all is delivered again
    std::vector<std::string> toasts;     // "title | message"
    std::vector<std::string> installed;  // the contexts that the two update-all buttons install
};

class OfferKeeping : public AppOffers, public testing::WithParamInterface<OfferCase> {};

TEST_P(OfferKeeping, HoldsEachOfferUnderItsContextUntilTheUserIgnoresIt) {
    const OfferCase& row = GetParam();
    // Has to happen before the panel opens, since the list is read during loading. An empty value
    // leaves the preference unset, as on a first start.
    if (*row.storedIgnoredList != '\0') {
        host.preferences.set("IgnoredUpdates", row.storedIgnoredList);
    }
    host.engine.store(row.stored);
    openPanel();
    host.appsPanel.announceUpdates(row.updates);
    host.appsPanel.announceNewApps(row.newApps);
    publish(row.delivered);
    if (row.ignored != nullptr) {
        host.view.clickRequest(row.ignored, kIgnore);
        publish(row.delivered);
    }

    std::vector<std::string> toasts;
    for (const host::Toast& toast : host.tray.toasts.waitForCount(row.toasts.size())) {
        toasts.push_back(toast.title + " | " + toast.message);
    }
    EXPECT_EQ(toasts, row.toasts);
    // Ignoring an offer also sends the Apps panel an action, which would otherwise be counted
    // among the installs.
    host.appsPanel.actions.clear();
    host.view.send("UpdateAllClicked");
    host.view.send("UpdateAllNewAppClicked");
    host.appsPanel.actions.waitForCount(row.installed.size());
    // The order is that of the contexts and not of delivery: c2 is delivered before c1, yet c1 is
    // installed first.
    EXPECT_EQ(host.appsPanel.actions.each(&host::UserAction::context), row.installed);
    for (const host::Notification& invitation : row.stored) {
        host.view.requests.waitFor(invitation.id);
    }
}

// The stray commas in ",old," enclose empty entries, and an update with an empty context must not
// be taken for one of them. In the third case the offer c1 carries the engine id "c2", so storing
// by engine id in one place and by context in another would lose an offer. In the fourth the offer
// shares its engine id with an invitation, and both must survive. The ignored update of the first
// case must not cause a second toast when it comes again.
INSTANTIATE_TEST_SUITE_P(
    AppOffers, OfferKeeping,
    testing::Values(OfferCase{"AnIgnoredUpdateDeliveredAgain",
                              "",
                              {},
                              2,
                              0,
                              {offer("a", kUpdate), offer("b", kUpdate)},
                              "a",
                              {"Zephyra | You have 2 App updates available"},
                              {"b"}},
                    OfferCase{"AnUpdateWithoutContextBesideAnOldIgnoredList",
                              ",old,",
                              {},
                              1,
                              0,
                              {offer("", kUpdate)},
                              nullptr,
                              {"Zephyra | Update available for Pen & Ink"},
                              {""}},
                    OfferCase{"AnEngineIdThatIsTheContextOfAnother",
                              "",
                              {},
                              2,
                              0,
                              {withEngineId(offer("c2", kUpdate), "x"), withEngineId(offer("c1", kUpdate), "c2")},
                              nullptr,
                              {"Zephyra | You have 2 App updates available"},
                              {"c1", "c2"}},
                    OfferCase{"AnEngineIdThatIsAnInvitationsId",
                              "",
                              {samples::invitation("i")},
                              1,
                              0,
                              {withEngineId(offer("u", kUpdate), "i")},
                              nullptr,
                              {"Zephyra | Update available for Pen & Ink"},
                              {"u"}},
                    OfferCase{
                        "ASingleNewApp", "", {}, 0, 1, {offer("n", kNewApp)}, nullptr, {"Pen & Ink | Install"}, {"n"}}),
    [](const testing::TestParamInfo<OfferCase>& row) { return row.param.name; });

}  // namespace
}  // namespace apps_test
