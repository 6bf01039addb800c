#include <thread>

#include "context/context_test.h"
#include "context/home_prefs.h"
#include "context/notifications_filter.h"
#include "notifications/core/vocabulary.h"

namespace RoriZazurOZ {
namespace {

using ::testing::ElementsAre;

class Preferences : public ContextTest {
protected:
    static HomePrefsManager& prefs() { return *context().m_prefsManager; }

    std::vector<std::string> keysOf(const char* request) const {
        std::vector<std::string> keys;
        for (const host::Message& message : host.messages.all(request)) {
            keys.push_back(message.text("key"));
        }
        return keys;
    }
};

TEST_F(Preferences, AreReloadedWrittenBackAndReset) {
    host.preferences.set("GettingStartedAddFile", "2");
    host.preferences.set("IgnoredUpdates", ",PAINT,DRAW");
    start();

    prefs().GetAllPrefs();
    EXPECT_THAT(keysOf("GetValue"),
                ElementsAre("GettingStartedDownloadUpdate", "GettingStartedAddFile", "GettingStartedAddFont",
                            "GettingStartedLinkGalvoro", "NotificationsExist", "IgnoredUpdates"));
    EXPECT_THAT(host.messages.last("GetValue").xml().childNames(), ElementsAre("appID", "key", "default", "encrypted"));
    EXPECT_TRUE(prefs().checkIfUpdateIgnored("DRAW"));
    EXPECT_FALSE(prefs().checkIfUpdateIgnored("draw"));

    host.setReply("GetValue", "Failure");
    EXPECT_EQ(prefs().GetAllPrefs().value("GettingStartedAddFile"), "2");

    prefs().saveNonDefaultValuesAfterLoad();
    EXPECT_THAT(keysOf("SetValue"), ElementsAre("GettingStartedAddFile", "IgnoredUpdates"));
    EXPECT_THAT(host.messages.last("SetValue").texts("*"),
                ElementsAre(host::Preferences::kHome, "IgnoredUpdates", ",PAINT,DRAW", "false", "true"));

    prefs().resetPrefs();
    EXPECT_EQ(prefs().GetDefaultPrefs().value("GettingStartedAddFile"), "0");
    EXPECT_FALSE(prefs().checkIfUpdateIgnored("DRAW"));
    EXPECT_EQ(host.preferences.get("GettingStartedAddFile"), "2");
}

TEST_F(Preferences, AWriteSucceedsOnlyOnTheExactReply) {
    start();
    EXPECT_TRUE(prefs().setPref("key", "value", true));
    EXPECT_TRUE(prefs().saveAllPrefs());
    for (const char* reply : {"success", "Success ", ""}) {
        host.setReply("SetValue", reply);
        EXPECT_FALSE(prefs().setPref("key", "value", true)) << reply;
    }
    prefs().client()->clearPrefCache(true);
    EXPECT_THAT(host.messages.last("ClearPrefCache").xml().childNames(), ElementsAre("appID", "encrypted", "global"));
}

TEST_F(Preferences, AReaderNeverSeesTheIgnoredUpdatesHalfRebuilt) {
    start();
    host.setRecording(false);
    context().updateStartGuideContentStatus(kPrefIgnoredUpdates, "PAINT");

    std::atomic<bool> bDone = false;
    std::jthread writer([&] {
        for (int round = 0; round < 50; ++round) {
            context().updateStartGuideContentStatus(kPrefIgnoredUpdates, std::to_string(round) + ",PAINT");
        }
        bDone = true;
    });
    while (!bDone) {
        ASSERT_TRUE(prefs().checkIfUpdateIgnored("PAINT"));
    }
}

TEST_F(Preferences, AShowSwitchIsOnOnlyForOneAndNeverCached) {
    start();
    const NotificationsFilter& timeline = *context().m_timelineNotificationsFilter;
    const NotificationsFilter& tray = *context().m_trayNotificationsFilter;

    EXPECT_FALSE(timeline.canShowNotification("com.example.unknown"));
    EXPECT_FALSE(host.messages.has("GetValue"));
    EXPECT_TRUE(timeline.canShowNotification(types::kEnterpriseFolder));
    for (const std::string value : {"0", "1", "true", "", "Failure"}) {
        host.preferences.set("files.general.showTimelineNotifications", value, host::Preferences::kShowSwitches);
        EXPECT_EQ(timeline.canShowNotification(types::kEnterpriseFolder), value == "1") << value;
    }
    EXPECT_TRUE(tray.canShowNotification(types::kEnterpriseFolder));
    EXPECT_EQ(keysOf("GetValue").back(), "files.general.showTrayNotifications");
}

TEST_F(Preferences, TheLocalConfigurationGivesPropertiesAndRedirections) {
    support::writeFile(home / "config.xml", R"(<OvraConfig>
        <config>
            <namespace name="n"><p name="a">one</p><p name="a">two</p><!-- c --><p name="empty"/></namespace>
            <namespace><p name="a">nameless</p></namespace>
        </config>
        <redirections><hostRedirections>
            <link><from>https://a.com/page</from><to>https://b.com/other</to></link>
            <link><from>https://a.com:81</from><to>http://c.com</to></link>
            <link><from>a.com</from><to>d.com</to></link>
            <link><from>a.com</from><to>late.com</to></link>
            <link><from>e.com</from><to/></link>
        </hostRedirections></redirections></OvraConfig>)");
    host.preferences.setLocalConfigPath(home / "config.xml");
    start();
    PrefsManagerWrapper& client = *prefs().client();

    EXPECT_EQ(client.getNamespaceProperty("n", "a", "none"), "one");
    EXPECT_EQ(client.getNamespaceProperty("n", "empty", "none"), "none");
    EXPECT_EQ(client.getNamespaceProperty("", "a", "none"), "none");
    for (const auto& [url, redirected] : std::vector<std::pair<std::string, std::string>>{
             {"https://a.com/page?q=1", "https://b.com/other?q=1"},
             {"https://a.com:81/x", "http://c.com/x"},
             {"ftp://a.com/x", "ftp://d.com/x"},
             {"a.com/x", "d.com/x"},
             {"https://e.com/", "https://e.com/"},
             {"", ""},
         }) {
        EXPECT_EQ(client.getRedirectionUrl(url), redirected);
    }

    host.preferences.setLocalConfigPath(home / "missing.xml");
    EXPECT_FALSE(client.initLocalConfig());
}

}  // namespace
}  // namespace RoriZazurOZ
