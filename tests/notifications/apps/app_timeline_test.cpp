// The timeline entries about an app: trial started, installed and updated.
#include "notifications/apps/app_installed.h"
#include "notifications/apps/apps_test.h"
#include "support/eventually.h"
#include "support/linked_panel_test.h"

namespace apps_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using AppTimeline = AppsTest;

// The ampersand shows whether the address is unescaped exactly once on its way to the jump.
constexpr const char* kTutorialUrl = "https://learn.example/pen?a=1&b=2";

TEST_F(AppTimeline, WordsEachEntryForTheViewAndTheTray) {
    const std::string span = R"(<span class="prodName">Pen &amp; Ink</span>)";
    const std::string longName = "Pen and Ink Studio Pro Edition Two";  // fits a toast, but not beside a version
    // Flags count only as lowercase "true": "True" for isSelfUpdate still gives the ordinary
    // wording. The launch text appears in the row with both willLaunch and a launchPath. An empty
    // title is expected for trials and ordinary updates. Link ids differ by kind: 0 for trials and
    // updates, 1 for the tutorials of an installed app.
    const struct {
        host::Notification notification;
        std::string html, title, toast;
    } cases[] = {
        {app("trial", kTrial, {{"trialDaysRemaining", "7"}, {"ProdTutorialURL", kTutorialUrl}}),
         R"(You started your 7-day trial of <a id="0">)" + span + "</a>", "",
         "You started your 7-day trial of Pen & Ink"},
        {app("trial without tutorial", kTrial, {{"trialDaysRemaining", "<7"}}),
         "You started your &lt;7-day trial of <strong>" + span + "</strong>", "",
         "You started your <7-day trial of Pen & Ink"},
        {app("installed", kInstalled, {{"ProdTutorialURL", kTutorialUrl}, {"willLaunch", "TRUE"}}),
         "You installed " + span + R"(   |   <a id="1">View tutorials</a>)", "Zephyra", "You installed Pen & Ink"},
        {app("launching", kInstalled, {{"willLaunch", "true"}, {"launchPath", "/bin/true"}}),
         "You installed <strong>" + span + "</strong>", "Zephyra",
         "Pen & Ink was successfully installed. The app will now launch."},
        {app("updated", kUpdated, {{"updateVersion", "2 <beta>"}, {"ProdInfoURL", kInfoUrl}}),
         R"(You updated <a id="0">Pen &amp; Ink</a> to version 2 &lt;beta&gt;)", "",
         "Pen & Ink 2 <beta> has been updated"},
        {app("long with version", kUpdated, {{"productName", longName}, {"updateVersion", "2"}}),
         "You updated <strong>" + longName + "</strong> to version 2", "",
         "Pen and Ink Studio Pro... 2 has been updated"},
        {app("long without version", kUpdated, {{"productName", longName}, {"isSelfUpdate", "True"}}),
         "You updated <strong>" + longName + "</strong>", "", longName + " has been updated"},
        {app("self", kUpdated, {{"isSelfUpdate", "true"}, {"updateVersion", "2"}, {"ProdInfoURL", kInfoUrl}}),
         R"(You updated Pen &amp; Ink   |   <a id="0">What's New?</a>)", "Zephyra",
         "Pen & Ink has been updated to the latest version."},
        {app("auto", kUpdated, {{"isAutoUpdate", "true"}}), "You updated <strong>Pen &amp; Ink</strong>", "Zephyra",
         "Pen & Ink has been updated to the latest version and will always be kept up-to-date."},
    };
    openPanel();
    for (const auto& [notification, html, title, toast] : cases) {
        SCOPED_TRACE(notification.id);
        publish({notification});
        const host::ViewItem item = host.view.timeline.waitFor(notification.id);
        EXPECT_EQ(item.html, html);
        EXPECT_EQ(item.xml.text("serviceIcon"), "/icons/a&b.png");
        EXPECT_EQ(toastOf(notification.id).title, title);
        EXPECT_EQ(toastOf(notification.id).message, toast);
    }
    // An automatic update is passed to the view as a self update too, although its document sets
    // just isAutoUpdate.
    EXPECT_EQ(host.view.timeline.last("updated").xml.text("payload/isSelfUpdate"), "false");
    EXPECT_EQ(host.view.timeline.last("self").xml.text("payload/isSelfUpdate"), "true");
    EXPECT_EQ(host.view.timeline.last("auto").xml.text("payload/isSelfUpdate"), "true");
}

TEST_F(AppTimeline, ShortensALongNameBetweenCharactersAndOnlyInTheToast) {
    // The name takes 49 bytes: one for the letter and three for each of 16 ideographs. The cut
    // moves back to byte 34, which keeps the letter and eleven ideographs before the dots. The
    // timeline keeps the full name.
    const std::string name = "A写真編集写真編集写真編集写真編集";  // byte 36 is inside the twelfth ideograph
    openPanel();
    publish({app("n1", kInstalled, {{"productName", name}})});
    EXPECT_THAT(host.view.timeline.waitFor("n1").html, HasSubstr(name));
    EXPECT_EQ(toastOf("n1").message, "You installed A写真編集写真編集写真編...");
}

TEST_F(AppTimeline, NeedsAPayloadWithAProductNameAndOnlyWarnsOfTheRest) {
    openPanel();
    host::Notification broken = app("not xml", kTrial);
    broken.payload = "{}";
    expectRejected(broken, "failed to parse payload from notification.. <notification>");
    broken.id = "nameless";
    broken.payload = "<product><version>1</version></product>";
    expectRejected(broken, "failed to get product name from notification.. <notification>");

    broken.id = "bare";
    // An empty product name is enough, and the product may sit below another root element. The
    // missing trial days cost a warning and leave a gap in the text, but the entry is not
    // rejected.
    broken.payload = "<wrapper><product><productName/></product></wrapper>";
    publish({broken});
    EXPECT_EQ(toastOf("bare").message, "You started your -day trial of ");
    EXPECT_EQ(host.log.last("No App trialdays workflow found in notification.. ").level, kLogWarn);
}

TEST_F(AppTimeline, OpensTheTutorialOnlyThroughItsOwnLink) {
    openPanel();
    const Fields fields{{"ProdTutorialURL", kTutorialUrl}, {"version", "1&2"}};
    publish({app("trial", kTrial, fields), app("installed", kInstalled, fields), app("plain", kInstalled)});

    // None of these may open the tutorial: the trial's link is 0 and that of the installed app is
    // 1, "00" is not accepted as 0, and "plain" has no address. They still answer "Success",
    // except for the click without an index. The absence of jumps and events has to be checked
    // before the real clicks begin.
    EXPECT_EQ(host.view.click("trial", 1), "Success");
    EXPECT_EQ(host.view.click("trial", "00"), "Success");
    EXPECT_EQ(host.view.click("installed", 0), "Success");
    EXPECT_EQ(host.view.click("plain", 1), "Success");
    EXPECT_EQ(host.view.click("installed", {}), "Failure");
    EXPECT_FALSE(host.container.jumps.has());
    EXPECT_FALSE(host.analytics.events.has("VOSK_LEARN_TUT"));

    EXPECT_EQ(host.view.click("trial", 0), "Success");
    Params expected{{"VOSK_LearnTut_Source", "Home"},
                    {"VOSK_NotificationType", "TimeLineEntry"},
                    {"VOSK_newsFeed_type", "ProductTrialStartedNotification"},
                    {"Product_ID", "Pen &amp; Ink"},
                    {"Product_Version", "1&amp;2"}};
    EXPECT_EQ(ownParams(host.analytics.events.waitFor("VOSK_LEARN_TUT")), expected);

    host.container.setJumpResult(66);  // a jump that fails is reported all the same
    EXPECT_EQ(host.view.click("installed", 1), "Success");
    // Relies on the position of VOSK_newsFeed_type in the list above, so a parameter inserted
    // before it would change the wrong entry.
    expected[2].second = "ProductInstallNotification";
    // Installed apps report a language, even an empty one. The trial's event has no such
    // parameter.
    expected.emplace_back("Product_Language", "");
    EXPECT_EQ(ownParams(host.analytics.events.waitForCount(2, "VOSK_LEARN_TUT").back()), expected);
    EXPECT_THAT(host.container.jumps.each(&host::Jump::responseType, kTutorialUrl), ElementsAre("code", "code"));
}

TEST_F(AppTimeline, AnyClickOnAnUpdateOpensItsPageIfItHasOne) {
    openPanel();
    publish({app("linked", kUpdated, {{"ProdInfoURL", kInfoUrl}}), app("plain", kUpdated)});

    EXPECT_EQ(host.view.click("plain", 0), "Success");
    EXPECT_FALSE(host.container.jumps.has());
    // Unlike the other entries, an update needs no index: the whole entry acts as the link.
    EXPECT_EQ(host.view.click("linked", {}), "Success");
    EXPECT_EQ(host.container.jumps.waitFor(kInfoUrl).responseType, "token");
    // Two events are awaited because the click on "plain" is reported as well, although it opened
    // nothing.
    EXPECT_EQ(host.analytics.events.waitForCount(2, "VOSK_HOME_FEED_READ").back().param("VOSK_newsFeed_type"),
              "ProductUpdatedNotification");
}

TEST_F(AppTimeline, AToastLeadsToThePanelOfItsKind) {
    openPanel();
    publish({app("installed", kInstalled), app("updated", kUpdated), app("self", kUpdated, {{"isSelfUpdate", "true"}}),
             app("auto", kUpdated, {{"isAutoUpdate", "true"}}), app("trial", kTrial),
             app("trial with page", kTrial, {{"ProdInfoURL", kInfoUrl}})});

    // A trial's toast depends on ProdInfoURL and fails without one. Neither of the two clicks may
    // switch a tab, which is checked before the toasts that do.
    EXPECT_EQ(host.tray.click(toastOf("trial")), "Failure");
    EXPECT_EQ(host.tray.click(toastOf("trial with page")), "Success");
    EXPECT_THAT(tabs(), ElementsAre());

    expectLeadsTo(toastOf("installed"), "AppsPanel_UI");
    // Self and automatic updates lead to the module's own view, ordinary installs and updates to
    // the Apps panel.
    expectLeadsTo(toastOf("self"), host::applet::kView);
    expectLeadsTo(toastOf("updated"), "AppsPanel_UI");
    expectLeadsTo(toastOf("auto"), host::applet::kView);
    EXPECT_TRUE(support::eventually([this] { return host.preferences.get("GettingStartedDownloadUpdate") == "1"; }));
}

using AppPayload = support::LinkedPanelTest;

// The tutorial's event is the one place where the version and the language show.
TEST_F(AppPayload, FieldsKeptFromAnEarlierParseAreEscapedOnlyOnce) {
    // Copies a host notification into the module's own document type, so that the item can be
    // parsed directly. The id stays "n1", which makes the second document an update of the first.
    const auto documentWith = [](const Fields& fields) {
        const host::Notification source = app("n1", kInstalled, fields);
        return RoriZazurOZ::NotificationDocument{.id = source.id,
                                                 .type = source.type,
                                                 .subType = source.subType,
                                                 .timestamp = "1",
                                                 .payload = source.payload};
    };
    start();
    // One item takes both documents in turn. The second brings the tutorial address but neither
    // version nor language, so those come from the first parse. If the kept values were escaped
    // again, the version would read "1&amp;amp;2" instead of "1&amp;2".
    RoriZazurOZ::AppsNotificationInstalled item;
    ASSERT_TRUE(item.parseNotification(documentWith({{"version", "1&2"}, {"productLanguage", "<en>"}})));
    ASSERT_TRUE(item.parseNotification(documentWith({{"ProdTutorialURL", kTutorialUrl}})));

    // Index 1 is the tutorial link of an installed app, and clicking it is what sends the event.
    item.takeActionOnItem("<actionMessage><itemIndex>1</itemIndex></actionMessage>");
    const host::Event event = host.analytics.events.waitFor("VOSK_LEARN_TUT");
    EXPECT_EQ(event.param("Product_Version"), "1&amp;2");
    EXPECT_EQ(event.param("Product_Language"), "&lt;en&gt;");
}

}  // namespace
}  // namespace apps_test
