// The state and markup of updates and new apps, and install reports. No message of the host reaches these.
#include "context/global_context.h"
#include "notifications/apps/apps_test.h"
#include "notifications/core/notifications_manager.h"
#include "support/linked_panel_test.h"

namespace apps_test {
namespace {

using host::Element;
using ::testing::ElementsAre;
using ::testing::Pair;

// The children of an item's payload, in order.
Params payloadOf(const host::Xml& item) {
    // A child with elements of its own is reduced to "...", so a comparison shows that it is there
    // and in which place, but its content needs a separate check.
    Params children;
    for (const host::Xml& child : item.all("payload/*")) {
        children.emplace_back(child.name(), child.has("*") ? "..." : child.text());
    }
    return children;
}

Element releaseNotes(const std::vector<std::string>& lines) {
    return Element("updatesInfo", {Element("infoList", host::elements("info", lines))});
}

class AppOfferMarkup : public WithNotifications<support::LinkedPanelTest> {
protected:
    void SetUp() override { openPanel(); }

    // Both pointers are dereferenced unchecked. SetUp opens the panel before a test body runs, and
    // the helpers below rely on that.
    static RoriZazurOZ::NotificationsManager& manager() {
        return *RoriZazurOZ::GlobalContext::GetInstance()->m_notificationsManager;
    }

    // The call also fills a view, which is dropped here because the tests look at the markup
    // alone.
    static host::Xml markupOf(const std::string& context) {
        std::string markup;
        RoriZazurOZ::NotificationView view{};
        manager().getNotificationXML(context, markup, view);
        return host::Xml(markup);
    }

    // The item is a raw pointer into the manager, so the lock is held until the state has been
    // copied into the returned string. A context without an item gives "not held" instead of a
    // null access.
    static std::string stateOf(const std::string& context) {
        const auto lock = manager().lock();
        const RoriZazurOZ::NotificationBase* item = manager().getNotificationObject(context);
        return item != nullptr ? item->getState() : "not held";
    }

    // The second product of the message must make no difference.
    static bool report(const std::string& context, Fields fields, const char* action = "UpdateProducts") {
        // The fields are taken by value so that the context can be added here. It replaces a
        // context that the caller may have put in.
        fields["context"] = context;
        const Element other = record("object", {{"mode", "error"}, {"progress", "99"}, {"progressText", "Waiting"}});
        const Element message("productsInfo", {Element("actionDetails", {Element(action)}),
                                               Element("objects", {record("object", fields), other})});
        return manager().handleProgressMessage(message.toString());
    }
};

TEST_F(AppOfferMarkup, DescribesAnUpdateAsItsLatestDocumentDoes) {
    publish({offer("a&b", kUpdate, {{"updateType", "AppUpdate"}, {"rebootRequired", "true"}},
                   {releaseNotes({"Faster <b>", "", "Smaller"})})});
    host::Xml item = markupOf("a&b");
    // The text is read after parsing, so an entity that is still visible was escaped twice in the
    // markup. Id and name are, while the icon's path is escaped once and reads as a plain
    // ampersand.
    EXPECT_EQ(item.text("id"), "a&amp;b");
    EXPECT_EQ(item.text("msgHTML"), "Pen &amp; Ink");
    EXPECT_EQ(item.text("avatarIcon"), "/icons/a&b.png");
    EXPECT_EQ(payloadOf(item), (Params{{"restartRequiredString", "(Restart Required)"},
                                       {"positiveItem", "Update"},
                                       {"negativeItem", "Ignore"},
                                       {"moreInfoLink", "More Information"},
                                       {"releaseNotesString", "What's New?"},
                                       {"pendingString", "Waiting..."},
                                       {"closeString", "Close"},
                                       {"updateType", "AppUpdate"},
                                       {"releaseNotes", "..."}}));
    EXPECT_THAT(item.texts("payload/releaseNotes/note"), ElementsAre("Faster <b>", "", "Smaller"));

    // The same context again, so this document replaces the first. "False" with a capital does not
    // remove the restart text. The third document, published without extra fields, does, and it
    // drops the notes as well.
    publish(
        {offer("a&b", kUpdate, {{"updateType", "BugFixes"}, {"rebootRequired", "False"}}, {releaseNotes({"Fix"})})});
    item = markupOf("a&b");
    EXPECT_EQ(item.text("payload/releaseNotesString"), "Bug Fixes");
    EXPECT_FALSE(item.has("payload/updateType"));
    EXPECT_TRUE(item.has("payload/restartRequiredString"));
    EXPECT_THAT(item.texts("payload/releaseNotes/note"), ElementsAre("Fix"));

    publish({offer("a&b", kUpdate)});
    EXPECT_FALSE(markupOf("a&b").has("payload/restartRequiredString | payload/releaseNotes/note"));
}

// A new app without a mode gets "Install", "try" gets "Try", and an unknown mode such as "buy"
// leaves the label empty. Unlike an update, a new app keeps its earlier mode and link when a later
// document for the same context omits them.
TEST_F(AppOfferMarkup, LabelsANewAppsButtonByItsModeAndKeepsWhatALaterDocumentLeavesOut) {
    publish({offer("plain", kNewApp), offer("odd", kNewApp, {{"mode", "buy"}}),
             offer("a&b", kNewApp, {{"mode", "try"}, {"ProdInfoURL", kInfoUrl}})});
    EXPECT_EQ(payloadOf(markupOf("plain")),
              (Params{{"positiveItem", "Install"}, {"negativeItem", "Ignore"}, {"pendingString", "Waiting..."}}));
    EXPECT_THAT(payloadOf(markupOf("odd")).front(), Pair("positiveItem", ""));

    publish({offer("a&b", kNewApp)});
    const host::Xml item = markupOf("a&b");
    EXPECT_EQ(item.text("payload/positiveItem"), "Try");
    EXPECT_EQ(item.text("payload/info"), "What's New?");
    EXPECT_EQ(item.text("msgHTML"), "Pen &amp; Ink");
}

TEST_F(AppOfferMarkup, TakesEveryStateButCompleteAfterExpired) {
    // The order of the steps matters, as each starts from the state that the one before left.
    // COMPLETE is taken at first, is refused right after EXPIRED, and NEW then leads out of
    // EXPIRED again.
    const std::pair<const char*, const char*> steps[] = {
        {"COMPLETE", "COMPLETE"}, {"NEW", "NEW"}, {"EXPIRED", "EXPIRED"}, {"COMPLETE", "EXPIRED"}, {"NEW", "NEW"}};
    for (const auto& [received, held] : steps) {
        host::Notification update = offer("u", kUpdate);
        update.state = received;
        publish({update});
        EXPECT_EQ(stateOf("u"), held) << "after " << received;
    }
}

using InstallReports = AppOfferMarkup;

TEST_F(InstallReports, ShowAPercentageOrANamedPhase) {
    // A progress of 45 gives both the number and the text "45%". A named phase gives -1 as its
    // percentage and puts the text before it. Params compares in order, so that difference is part
    // of the check.
    const Params percentage{{"isCanceledEnabled", "true"}, {"progressPercentage", "45"}, {"progressText", "45%"}};
    // "Waiting" wins over a number sent with it, while "Extracting" gives way to one. Without a
    // number, "Extracting" is shown for a new app but refused for an update.
    const struct {
        const char* context;
        Fields fields;
        Params added;  // nothing is sent when this is empty
    } cases[] = {
        {"update", {{"progress", "45"}}, percentage},
        {"update",
         {{"progress", "45"}, {"progressText", "Waiting"}, {"isCanceledEnabled", ""}},
         {{"isCanceledEnabled", ""}, {"progressText", "Waiting..."}, {"progressPercentage", "-1"}}},
        {"update", {{"progress", "45"}, {"progressText", "Extracting"}}, percentage},
        {"new",
         {{"progressText", "Extracting"}},
         {{"isCanceledEnabled", "true"}, {"progressText", "Extracting..."}, {"progressPercentage", "-1"}}},
        {"new", {{"progress", "45"}, {"currUIActivity", "Uninstall"}}, percentage},
        {"update", {{"progressText", "Extracting"}}, {}},
        {"new", {}, {}},
    };
    publish({offer("update", kUpdate), offer("new", kNewApp)});
    std::map<std::string, Params> offered;
    for (const char* context : {"update", "new"}) {
        // Taken before the install click and before any report, so this is the payload without
        // progress that each case builds on.
        offered[context] = payloadOf(markupOf(context));
        host.view.clickRequest(context, kInstall);
    }

    // The rows are copied because the loop adds a mode to the fields, and the table is const.
    for (auto [context, fields, added] : cases) {
        SCOPED_TRACE(context + ::testing::PrintToString(fields));
        host.clearRecords();
        fields["mode"] = "progress";
        EXPECT_EQ(report(context, fields), !added.empty());

        // Expected content starts from the offered payload each time, so progress from an earlier
        // report must not linger. This also holds after a refused report: the sixth row expects
        // the bare offer although the third had added 45%.
        Params expected = offered[context];
        expected.insert(expected.end(), added.begin(), added.end());
        EXPECT_EQ(payloadOf(markupOf(context)), expected);
        EXPECT_EQ(stateOf(context), "INPROGRESS");
        EXPECT_FALSE(host.view.headers.has());
        // Stops the test on a wrong count, because the lines below read the last request and need
        // one to exist.
        ASSERT_EQ(host.view.requests.waitForCount(added.empty() ? 0 : 1).size(), added.empty() ? 0 : 1);
        if (!added.empty()) {
            EXPECT_EQ(payloadOf(host.view.requests.last(context).xml), expected);
            // The view is told NEW although the manager holds the item as INPROGRESS.
            EXPECT_EQ(host.view.requests.last(context).state, "NEW");
        }
    }
}

TEST_F(InstallReports, AFailureIsOfferedForRetryUntilTheNextReportOrDocument) {
    publish({offer("update", kUpdate), offer("new", kNewApp)});
    // Reads the mode by really clicking install, so each call also starts an installation. Older
    // actions are cleared first, or the wait could return one of them.
    const auto nextInstallMode = [&](const std::string& context) {
        host.appsPanel.actions.clear();
        host.view.clickRequest(context, kInstall);
        return host.appsPanel.actions.waitFor(context).mode;
    };
    host.view.clickRequest("update", kInstall);
    host.clearRecords();

    // A failed uninstall is accepted, yet it sends the view nothing and leaves the state alone.
    EXPECT_TRUE(report("update", {{"mode", "error"}, {"currUIActivity", "Uninstall"}}));
    EXPECT_FALSE(host.view.messages.has());
    EXPECT_EQ(stateOf("update"), "INPROGRESS");

    EXPECT_TRUE(report("update", {{"mode", "error"}}));
    EXPECT_EQ(host.view.requests.waitFor("update").xml.text("payload/errorText"), "Update failed");
    EXPECT_THAT(host.view.headers.waitForCount(1), ElementsAre(host::Header{}));
    EXPECT_THAT(host.dock.badges.waitForCount(1), ElementsAre(host::Badge{}));
    EXPECT_EQ(nextInstallMode("update"), "retry");
    // "install" is no mode for an update and is refused. "update" is accepted and ends the retry,
    // so the next click asks for a plain update again.
    EXPECT_FALSE(report("update", {{"mode", "install"}}));
    EXPECT_TRUE(report("update", {{"mode", "update"}}));
    EXPECT_EQ(nextInstallMode("update"), "update");

    EXPECT_TRUE(report("new", {{"mode", "error"}}));
    EXPECT_EQ(host.view.requests.waitFor("new").xml.text("payload/errorText"), "Installation Failed");
    // For a new app a fresh document is enough to end the retry. The mode "Try" is then matched
    // with its capital: "try" is refused and changes nothing.
    publish({offer("new", kNewApp)});
    EXPECT_EQ(nextInstallMode("new"), "download");
    EXPECT_FALSE(report("new", {{"mode", "try"}}));
    EXPECT_TRUE(report("new", {{"mode", "Try"}}));
    EXPECT_EQ(stateOf("new"), "NEW");
}

TEST_F(InstallReports, AnInstalledUpdateExpiresAndLinksToMoreInformation) {
    publish({offer("u", kUpdate, {{"rebootRequired", "true"}})});
    EXPECT_TRUE(report("u", {{"mode", "uptodate"}, {"productLinkURL", kInfoUrl}}));

    // Publishing the offer sends requests for the same context too, so the wait picks the one that
    // is already expired.
    const host::ViewItem item =
        host.view.requests.waitForLast("u", [](const host::ViewItem& shown) { return shown.state == "EXPIRED"; });
    EXPECT_TRUE(item.xml.has("timeString/following-sibling::payload/following-sibling::state"));
    EXPECT_FALSE(item.xml.has("payload/restartRequiredString"));
    // The title of the release notes is replaced, not joined by a second one. The link behind the
    // click comes from the report's productLinkURL.
    EXPECT_THAT(item.xml.texts("payload/releaseNotesString"), ElementsAre("More Information"));
    host.view.clickRequest("u", kMoreInformation);
    host.container.jumps.waitFor(kInfoUrl);

    EXPECT_FALSE(report("u", {{"mode", "update"}}));
    EXPECT_EQ(stateOf("u"), "EXPIRED");
}

TEST_F(InstallReports, ThatAreIncompleteOrAboutAnIgnoredOfferChangeNothing) {
    publish({offer("a&b", kUpdate)});
    // The failure leaves an errorText in the markup. It serves as the marker below: had one of the
    // refused reports been applied, it would be gone.
    ASSERT_TRUE(report("a&b", {{"mode", "error"}}));
    host.view.requests.clear();

    EXPECT_FALSE(report("a&b", {}));
    EXPECT_FALSE(report("a&b", {{"mode", "update"}}, "InstallProducts"));
    host.view.clickRequest("a&b", kIgnore);
    EXPECT_FALSE(report("a&b", {{"mode", "update"}}));
    EXPECT_EQ(host.log.last("Update ignored earlier : a&b. Ignoring the update progress.").level, kLogWarn);

    EXPECT_TRUE(markupOf("a&b").has("payload/errorText"));
    EXPECT_FALSE(host.view.requests.has());
}

}  // namespace
}  // namespace apps_test
