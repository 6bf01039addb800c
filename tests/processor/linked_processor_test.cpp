// The operations and the state that no message of the host shows directly.
#include <future>

#include "context/global_context.h"
#include "processor/message_processor.h"
#include "support/eventually.h"
#include "support/linked_panel_test.h"

namespace RoriZazurOZ {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;

// The constructor calls start(), so a test body can go straight to the module's own objects and
// compare them with what the host recorded.
class LinkedProcessor : public support::LinkedPanelTest {
protected:
    LinkedProcessor() { start(); }

    static DovrelBLMessageProcessor& processor() { return *DovrelBLMessageProcessor::GetInstance(); }
    static GlobalContext& context() { return *GlobalContext::GetInstance(); }

    // The reply must be Success even for an entry whose value is then refused, so it cannot tell
    // whether a setting was taken; callers have to read the setting itself.
    void sendFeature(const std::string& name, const std::string& state, const std::string& content = {}) {
        EXPECT_EQ(
            host.send("UserContextData", R"(<reply><feature-response><feature-entry id="com.velto.tavik.brem.v1.)" +
                                             name + R"(" state=")" + state + R"(">)" + content +
                                             "</feature-entry></feature-response></reply>"),
            "Success");
    }
};

TEST_F(LinkedProcessor, UserContextSetsAddressesAndSwitches) {
    const UserSettings& settings = context().m_userSettings;
    // The list splits at {|} and grows from message to message. The first body yields "a" and "
    // b": the empty piece and the blank tail are dropped, but the space before b stays. A
    // lower-case state or an entry without a data element adds nothing, and "c" is then appended.
    sendFeature("collaboration.whitelisted.urls", "ENABLED", "<data>\n a{|}{|} b{|} </data>");
    sendFeature("collaboration.whitelisted.urls", "enabled", "<data>refused</data>");
    sendFeature("collaboration.whitelisted.urls", "ENABLED", "<other>no data</other>");
    sendFeature("collaboration.whitelisted.urls", "ENABLED", "<data>c</data>");

    // An address loses its trailing spaces but keeps the leading one.
    sendFeature("t4m.assets.server", "ENABLED", "<data> https://assets  </data>");
    sendFeature("qix.server.url", "ENABLED", "<data>https://web</data>");
    // A disabled entry, a blank address and a missing one must each leave the earlier address in
    // place.
    for (const char* server : {"t4m.assets.server", "qix.server.url"}) {
        sendFeature(server, "DISABLED", "<data>https://refused</data>");
        sendFeature(server, "ENABLED", "<data>  </data>");
        sendFeature(server, "ENABLED");
    }

    // The settings are read after the sign-out, so the test also shows that the lists and
    // addresses outlive the session.
    host.container.signIn();
    EXPECT_EQ(settings.userId(), host::kUserId);
    host.container.signOut();
    EXPECT_THAT(settings.whitelistedUrls(), ElementsAre("a", " b", "c"));
    EXPECT_EQ(settings.assetServerUrl(), " https://assets");
    EXPECT_EQ(settings.webServerUrl(), "https://web");

    // Each flag reads the state text in its own way: "false" turns the design library off but
    // "FALSE" turns it on, an empty state turns the files panel on, and private cloud stays off
    // for "true" and needs "ENABLED". The rows hold references, so each check reads the live flag.
    const struct {
        const char* feature;
        const std::atomic<bool>& flag;
        const char* off;
        const char* on;
    } switches[] = {
        {"market.designLibrary", context().m_bDesignLibraryEnabled, "false", "FALSE"},
        {"filesPanelEnabled", context().m_bFilesPanelEnabled, "false", ""},
        {"qixePrivate", context().m_bPrivateCloudEnabled, "true", "ENABLED"},
    };
    for (const auto& row : switches) {
        sendFeature(row.feature, row.off);
        EXPECT_FALSE(row.flag) << row.feature;
        sendFeature(row.feature, row.on);
        EXPECT_TRUE(row.flag) << row.feature;
    }
}

TEST_F(LinkedProcessor, EachCloudListReplacesTheLast) {
    const UserSettings& settings = context().m_userSettings;
    // When an id comes twice, the later entry wins whole. FieldsAre follows the order of the
    // struct's fields, so the view comes last here although it is sent right after the store.
    host.container.sendClouds({{"a", "First"}, {"b", "Other"}, {"a", "Second", "store", "view", "client", "scope"}});
    EXPECT_THAT(settings.cloud("a"), FieldsAre("Second", "store", "client", "scope", "view"));
    EXPECT_EQ(settings.cloud("b").name, "Other");

    // A cloud with only an id and a name is not stored, yet its list still replaces the last one,
    // so "a" is gone too. Looking up an unknown id gives an empty name.
    host.send("UpdateCloudList", "<clouds><cloud><id>c</id><name>Incomplete</name></cloud></clouds>");
    EXPECT_EQ(settings.cloud("a").name, "");
    EXPECT_EQ(settings.cloud("c").name, "");

    host.container.sendClouds({{"a", "First"}});
    // A body that cannot be parsed answers Failure and still empties the list.
    EXPECT_EQ(host.send("UpdateCloudList", "not XML"), "Failure");
    EXPECT_EQ(settings.cloud("a").name, "");
}

TEST_F(LinkedProcessor, AnActionSilencesOnlyItsOwnGuideClick) {
    GlobalContext::m_bGuideClickFromAction = true;
    // The flag set above holds for this thread only: the click from another thread must still be
    // counted, or VOSK_HOME_QS_ADD_FILE would be missing below.
    std::async(std::launch::async, [&] { host.view.clickGuideStep("FilesPanel_UI"); }).get();
    processor().guideClicked("<data><TabId>AppsPanel_UI</TabId></data>", true);
    processor().openPanelFromAction(PanelToOpen::Market);
    // This click comes after the action's steps and must be counted again, which shows that the
    // flag does not stay set.
    host.view.clickGuideStep("FontsPanel_UI");

    host.analytics.events.waitForCount(2);
    EXPECT_THAT(host.analytics.events.each(&host::Event::code),
                ElementsAre("VOSK_HOME_QS_ADD_FILE", "VOSK_HOME_QS_ADD_FONT"));
    EXPECT_TRUE(support::eventually([this] { return host.preferences.get("GettingStartedDownloadUpdate") == "1"; }));
    // Only the two steps made through the processor switch the panel; the clicks that come from
    // the view add no message of their own.
    const auto switches = host.view.messages.waitForCount(2);
    ASSERT_EQ(switches.size(), 2);
    EXPECT_EQ(switches[0].text("panelId"), "AppsPanel_UI");
    EXPECT_EQ(switches[1].text("panelId"), "MarketPanel_UI");
}

TEST_F(LinkedProcessor, OnlyAWholeEnvelopeReachesTheView) {
    // One body that does not parse, one without a message name and one without data: each is
    // dropped whole.
    for (const char* broken : {"not XML", "<htmlContent><htmlData/></htmlContent>",
                               "<htmlContent><messageName>Note</messageName></htmlContent>"}) {
        processor().contentForHTML(broken, true);
    }
    EXPECT_THAT(host.view.messages.all(), IsEmpty());

    processor().contentForHTML(
        "<htmlContent><messageName>Note</messageName><htmlData><a>1 &lt; 2</a></htmlData></htmlContent>", false);
    const host::Message note = host.view.messages.last("Note");
    EXPECT_EQ(note.text("/htmlData/a"), "1 < 2");
    EXPECT_EQ(note.sourceId, "VeziVavov_BL");
    EXPECT_FALSE(note.isAsync);

    // Unlike a broken envelope, a bad body here does not stop the message; it arrives with an
    // empty body.
    processor().sendAsyncMessageForUI("Empty", "not XML");
    EXPECT_EQ(host.view.messages.waitFor("Empty").body, "");

    host.view.init();
    EXPECT_TRUE(processor().isViewCreatedForInstance(host::applet::kPeerInstance));
    host.view.quit();
    EXPECT_FALSE(processor().isViewCreatedForInstance(host::applet::kPeerInstance));
}

TEST_F(LinkedProcessor, FixedSendersReachTheirTargets) {
    using Processor = DovrelBLMessageProcessor;
    // The senders share one signature, so a member pointer lets each row state just the target and
    // the mode it must produce.
    const struct {
        std::string (Processor::*send)(const std::string&, const std::string&);
        const char* target;
        bool isAsync;
    } senders[] = {
        {&Processor::sendAsyncMessageToUI, "ZureDivuv_OV", true},
        {&Processor::sendSyncMessageToPrefManager, "OvraPrefs_CoreExt", false},
        {&Processor::sendAsyncMessageToCmdCntr, "CmdCntr_CoreExt", true},
        {&Processor::sendSyncMessageToPYX, "PYX_UIX", false},
        {&Processor::sendAsyncMessageToPYX, "PYX_UIX", true},
    };
    host.setReply("Ping", "Pong");
    for (const auto& row : senders) {
        // The host's reply comes back to the caller from the asynchronous senders as well.
        EXPECT_EQ((processor().*row.send)("Ping", "<a/>"), "Pong");
        EXPECT_EQ(host.messages.last().targetId, row.target);
        EXPECT_EQ(host.messages.last().isAsync, row.isAsync) << row.target;
    }

    // Target and version come from the caller here, while the source is still the module itself.
    // FieldsAre needs one matcher per field, so a new field in host::Message must be added to this
    // list.
    processor().sendAsyncMessageToAppletMT("Other", "2.0", "Ping", "<a/>", true);
    EXPECT_THAT(host.messages.last(), FieldsAre("Ping", "<a/>", "Applet", "Other", "2.0", host::applet::kModule,
                                                host::applet::kModuleInstance, true, true, true));
}

}  // namespace
}  // namespace RoriZazurOZ
