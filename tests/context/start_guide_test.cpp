#include "support/eventually.h"
#include "support/panel_test.h"

namespace RoriZazurOZ {
namespace {

using ::testing::ElementsAre;

class StartGuide : public support::PanelTest {};

TEST_F(StartGuide, OpensWithLabelsAndTheStateOfEachStep) {
    host.preferences.set("GettingStartedAddFile", "1");
    host.preferences.set("GettingStartedAddFont", "1");
    host.container.setHiddenPanels({"fontspanel"});
    host.localisation.setText("$$$/VeziVavov/NewApps", "No count");
    openPanel();

    const host::Xml data = host.view.messages.waitFor("InitData").xml();
    EXPECT_THAT(data.childNames(), ElementsAre("NotificationsExist", "HeaderStrings", "QuickGuideContent"));
    EXPECT_EQ(data.text("NotificationsExist"), "0");
    EXPECT_EQ(data.count("HeaderStrings/*"), 22);
    EXPECT_EQ(data.text("//AppUpdates"), "APP UPDATES <span class='brackets'>(<span class='count'></span>)</span>");
    EXPECT_EQ(data.text("//NewApps"), "No count");
    EXPECT_EQ(data.text("//UpdateCountOne"), "+<span class='update_count'>1</span> more update");
    EXPECT_THAT(data.texts("//content[1]/*"),
                ElementsAre("AppsPanel_UI", "1.0", "Install or update an application", "skip step", "0"));
    EXPECT_THAT(data.texts("//content/status"), ElementsAre("0", "1", "2", "0"));
}

TEST_F(StartGuide, ASkippedStepStaysSkippedThroughLaterVisits) {
    openPanel();
    host.view.skipGuideStep("GalvoroPanel_UI");
    host.view.visitPanel("GalvoroPanel_BL");
    host.view.clickGuideStep("GalvoroPanel_UI");
    EXPECT_TRUE(support::eventually([this] { return host.preferences.get("GettingStartedLinkGalvoro") == "2"; }));
    // The status that a later visit sends is the first.
    host.view.visitPanel("FilesPanel_BL");
    EXPECT_THAT(
        host.view.messages.waitFor("UpdateQuickGuideStatus").texts("QuickGuideContentUpdate/contents/content/*"),
        ElementsAre("FilesPanel_UI", "1"));

    host.view.visitPanel("FilesPanel_BL");
    EXPECT_THAT(
        host.view.messages.waitFor("UpdateQuickGuideStatus").texts("QuickGuideContentUpdate/contents/content/*"),
        ElementsAre("FilesPanel_UI", "1"));

    host.view.init(true);
    host.view.documentReady();
    EXPECT_THAT(host.view.messages.waitForCount(2, "InitData").back().texts("//content/status"),
                ElementsAre("0", "1", "0", "2"));
}

TEST_F(StartGuide, AVisitStoresOnlyTheStepOfAGuidePanel) {
    host.preferences.set("IgnoredUpdates", ",kept");
    openPanel();
    for (const char* tab : {"IgnoredUpdates", "NotificationsExist", "FilesPanel_UI", "Elsewhere_BL", ""}) {
        EXPECT_EQ(host.view.visitPanel(tab), "Success") << tab;
    }
    EXPECT_EQ(host.preferences.get("IgnoredUpdates"), ",kept");
    EXPECT_NE(host.preferences.get("NotificationsExist"), "1");
    host.view.visitPanel("FilesPanel_BL");
    EXPECT_THAT(
        host.view.messages.waitFor("UpdateQuickGuideStatus").texts("QuickGuideContentUpdate/contents/content/*"),
        ElementsAre("FilesPanel_UI", "1"));
}

}  // namespace
}  // namespace RoriZazurOZ
