/*
 * Checks what the host records after an add-on status is published: view items, toasts, jumps,
 * opened pages and analytics events. Small builders nest name, address and status into one
 * payload, so that a test varies just the part it is about. A success must reach timeline and
 * tray, while a failure must stop at a toast. The records accumulate, so expectations that nothing
 * happened are checked before the click that acts.
 */
#include "notifications/apps/apps_test.h"
#include "support/samples.h"

namespace apps_test {
namespace {

using ::testing::ElementsAre;
using AddOns = AppsTest;

constexpr const char* kName = "Brushes & Textures for Comics";
constexpr const char* kAddOnUrl = "https://addons.example/brushes";
constexpr const char* kErrorUrl = "https://help.example/error?code=17";

// The identity goes in as fields of the add-on record and the state as a child after the icon, so
// either can be incomplete without touching the other.
host::Notification addOn(const std::string& id, const Fields& identity, const host::Element& state) {
    return {.id = id,
            .type = "ADDON_NOTIFICATIONS",
            .subType = "ADDON_STATUS",
            .payload = record("add-on", identity, {icon(), state}).toString()};
}

// The status doubles as the notification's id, which is how the tests find the toast and the entry
// of "installed" or "removed".
host::Notification result(const std::string& status, const std::string& url = kAddOnUrl) {
    return addOn(status, {{"name", kName}, {"addOnURL", url}}, record("state", {{"status", status}}));
}

// An error nests its details one level deeper than a success: errorInfo is a child of the state,
// whose status is just "error".
host::Notification failure(const std::string& id, const Fields& errorInfo) {
    return addOn(id, {{"name", kName}, {"addOnURL", kAddOnUrl}},
                 record("state", {{"status", "error"}}, {record("errorInfo", errorInfo)}));
}

TEST_F(AddOns, AResultReachesTimelineAndTrayAndLinksToTheAddOn) {
    openPanel();
    publish({result("installed"), result("updated"), result("removed", "")});

    host.view.timeline.waitForCount(3);
    EXPECT_THAT(host.view.timeline.each(&host::ViewItem::html),
                ElementsAre(R"(You installed the Add-on <a id="0">Brushes &amp; Textures for Comics</a>)",
                            R"(You updated the Add-on <a id="0">Brushes &amp; Textures for Comics</a>)",
                            "You removed the Add-on <strong>Brushes &amp; Textures for Comics</strong>"));
    EXPECT_EQ(host.view.timeline.last().xml.text("serviceIcon"), "/icons/a&b.png");
    for (const std::string status : {"installed", "updated", "removed"}) {
        EXPECT_EQ(toastOf(status).message, "The Add-on Brushes & Textures for Comics was " + status);
        EXPECT_EQ(toastOf(status).title, "Zephyra");
    }

    // Without an index the click fails. Index 1 matches no link, and the removed entry, published
    // with an empty address, has no link at all. Those two still answer "Success", so the missing
    // event is what shows that nothing was opened.
    EXPECT_EQ(host.view.click("installed", {}), "Failure");
    EXPECT_EQ(host.view.click("installed", 1), "Success");
    EXPECT_EQ(host.view.click("removed", 0), "Success");
    EXPECT_FALSE(host.analytics.events.has("VOSK_HOME_FEED_READ"));
    EXPECT_EQ(host.view.click("installed", 0), "Success");
    host.container.jumps.waitFor();
    EXPECT_THAT(host.container.jumps.each(&host::Jump::url), ElementsAre(kAddOnUrl));
    // The event carries the name escaped, unlike the toast, and an empty version, as the payload
    // names none.
    EXPECT_EQ(ownParams(host.analytics.events.waitFor("VOSK_HOME_FEED_READ")),
              (Params{{"VOSK_NotificationType", "TimeLineEntry"},
                      {"VOSK_newsFeed_type", "AddOnsNotificationStatus"},
                      {"Product_ID", "Brushes &amp; Textures for Comics"},
                      {"Product_Version", ""}}));

    expectLeadsTo(toastOf("updated"), host::applet::kView);
}

TEST_F(AddOns, AFailureIsOnlyAToastThatLeavesTheWindowDown) {
    const std::string name = kName;
    enum Page { None, ErrorInBrowser, AddOnThroughLogin };
    const struct {
        std::string errorType, toast;
        Page page;
    } cases[] = {
        {"AppRequired", "Brushes & Textures... could not be installed as it requires a compatible Qix app. (error 17)",
         ErrorInBrowser},
        {"AppConflicting", "Please close Pen & Ink to install " + name, None},
        {"RemoveFailed", "Uninstalling the Add-on " + name + " failed, please try again.", None},
        {"Retry1", "Downloading " + name + " has failed, retrying...", None},
        {"Retry2", "Downloading " + name + " has failed, retrying again...", None},
        {"Retry3", "Downloading " + name + " has failed, please install again", AddOnThroughLogin},
        {"RemoveFailedAppConflicting", "Uninstalling " + name + " failed. Please try again after closing Pen & Ink",
         None},
        {"InstallFailed", "Unable to install the Add-on " + name + " (error 17)", ErrorInBrowser},
    };
    openPanel();
    // Opened pages are not cleared between cases, so the list grows along and is compared whole:
    // one address after AppRequired, two after InstallFailed.
    std::vector<std::string> browsed;
    for (const auto& [errorType, message, page] : cases) {
        SCOPED_TRACE(errorType);
        publish({failure(errorType, {{"errorType", errorType},
                                     {"errorCode", "17"},
                                     {"conflictingAppName", "Pen & Ink"},
                                     {"errorURL", kErrorUrl + errorType}})});
        const host::Toast toast = toastOf(errorType);
        EXPECT_EQ(toast.message, message);
        EXPECT_EQ(host::Xml(toast.clickBody).text("context"), "RestrictPopup");

        host.container.jumps.clear();
        EXPECT_EQ(host.tray.click(toast), "Success");
        // Retry3 is the one case that expects a jump, and it goes to the add-on's own address
        // although an errorURL was sent too.
        EXPECT_EQ(host.container.jumps.waitForCount(page == AddOnThroughLogin ? 1 : 0, kAddOnUrl).size(),
                  page == AddOnThroughLogin ? 1 : 0);
        if (page == ErrorInBrowser) {
            browsed.push_back(kErrorUrl + errorType);
            EXPECT_EQ(waitForOpened(browsed.size()), browsed);
        }
    }

    // The add-on's address is still in this document. Without an errorURL the click on a Retry3
    // toast fails all the same, and nothing jumps.
    publish({failure("without page", {{"errorType", "Retry3"}})});
    EXPECT_EQ(host.tray.click(toastOf("without page")), "Failure");
    EXPECT_FALSE(host.container.jumps.has());
    publish({samples::entry("later")});
    EXPECT_EQ(host.view.timeline.waitFor().id, "later");  // after what the failure would have sent the view
    EXPECT_FALSE(host.messages.has("ShowContainerWindow"));
    EXPECT_THAT(tabs(), ElementsAre());
}

TEST_F(AddOns, AnIncompleteOrUnknownStatusIsDropped) {
    const host::Element installed = record("state", {{"status", "installed"}});
    // Values are matched exactly: "Installed" with a capital is an unknown status, and Retry4 an
    // unknown error type beside Retry1 to Retry3. Which details are required depends on the error
    // type, hence the missing app name for AppConflicting and the empty code for InstallFailed.
    const std::pair<host::Notification, const char*> cases[] = {
        {addOn("1", {}, installed), "failed to get add-on name from notification.. <"},
        {addOn("2", {{"name", ""}}, installed), "Add-On name should not be empty...<"},
        {addOn("3", {{"name", kName}}, record("state", {})), "No add-on status found in notification.. <"},
        {result("Installed"), "Undefined Add-On Status"},
        {failure("4", {}), "No errorType found in notification.. <"},
        {failure("5", {{"errorType", "Retry4"}}), "Undefined Add-On Errortype"},
        {failure("6", {{"errorType", "AppConflicting"}}), "No conflicting app name found in notification.. <"},
        {failure("7", {{"errorType", "InstallFailed"}, {"errorCode", ""}}), "errorCode should not be empty.. <"},
    };
    openPanel();
    for (const auto& [notification, reason] : cases) {
        expectRejected(notification, reason);
    }
}

}  // namespace
}  // namespace apps_test
