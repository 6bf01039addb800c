#include <string>
#include <vector>

#include "notifications/core/vocabulary.h"
#include "support/panel_test.h"

namespace RoriZazurOZ {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
using ::testing::Pair;

constexpr const char* kClickEvent = "VOSK_NOTIFICATION_ACTION";

host::Notification generic(const std::string& id, const std::string& payload) {
    return {.id = id, .type = types::kGeneric, .subType = "news", .payload = payload};
}

class Generic : public support::PanelTest {
protected:
    // Publishes a toast whose message is `id` and whose click is described by `members`, and clicks it.
    void clickToast(const std::string& id, const std::string& members) {
        host.engine.publish(
            generic(id, R"({"ostray": {"message": ")" + id + R"(", "onOSTrayClick": {)" + members + "}}}"));
        EXPECT_EQ(host.tray.click(host.tray.toasts.waitFor(id)), "Success");
        EXPECT_THAT(
            host.analytics.events
                .waitFor([&](const host::Event& event) {
                    return event.code == kClickEvent && event.param("Notification ID") == id;
                })
                .params,
            IsSupersetOf({Pair("Notification ID", id.c_str()), Pair("Notification_Action_Source", "OS_TOAST")}));
    }
};

TEST_F(Generic, ShowsWhatTheServerDescribesWhateverTheSwitchesSay) {
    for (const std::string area : {"apps", "files", "fonts", "galvoro", "addOns", "designlibrary"}) {
        host.preferences.setShowSwitch(area + ".general.showTimelineNotifications", false);
        host.preferences.setShowSwitch(area + ".general.showTrayNotifications", false);
    }
    openPanel();
    publish({
        generic("both", R"({"timeline": {"content": "old", "CONTENT": "<b>New</b><SCRIPT src=x></script><br>",
                                         "avatar": "a.png", "service": "s.png", "viewtype": "simpletimeline1"},
                            "ostray": {"title": "Q&A", "message": "<Tom> & \"Jerry\""}})"),
        generic("entry", R"({"timeline": {"content": 1.5, "viewtype": null}, "ostray": {"title": "No message"}})"),
        generic("toast", R"({"timeline": {"Content": "misspelt"}, "ostray": {"message": "No title"}})"),
    });

    host.view.timeline.waitForCount(2);
    host.tray.toasts.waitForCount(2);
    EXPECT_THAT(host.view.timeline.each(&host::ViewItem::html), ElementsAre("<b>New</b><br>", "1.500"));
    EXPECT_THAT(host.tray.toasts.each(&host::Toast::title), ElementsAre("Q&A", ""));
    EXPECT_THAT(host.tray.toasts.each(&host::Toast::message), ElementsAre(R"(<Tom> & "Jerry")", "No title"));

    const host::Xml markup = host.view.timeline.last("both").xml;
    EXPECT_THAT(markup.texts("avatarIcon | serviceIcon | readMoreText | readLessText | payload"),
                ElementsAre("a.png", "s.png", "+ Show More", "- Show Less", ""));
    EXPECT_THAT(host.view.timeline.last("entry").xml.texts("avatarIcon | serviceIcon"), ElementsAre(""));
}

TEST_F(Generic, ABadNotificationIsSkippedAndTheRestOfItsBatchArrives) {
    const std::string good = R"({"timeline": {"content": "Fine"}})";
    const std::string deep =
        R"({"timeline": {"content": "Deep"}, "x": )" + std::string(5000, '[') + std::string(5000, ']') + "}";
    host::Element batch("notifications");
    const auto add = [&batch](const std::string& id, const std::string& payload, const std::string& without = {}) {
        host::Element element = generic(id, payload).toElement();
        std::erase_if(element.children, [&](const host::Element& field) { return field.name == without; });
        batch.children.push_back(element);
    };
    add("first", good);
    add("broken", R"({"timeline": )");
    add("deep", deep);
    add("empty", "");
    add("no payload", good, "payload");
    add("no sub-type", good, "sub-type");
    add("no stamp", good, "timestamp");
    add("other view", R"({"timeline": {"content": "Fine", "viewtype": "simpletimeline2"}})");
    add("last", good);

    openPanel();
    host.engine.deliverRaw(batch.toString());
    host.settle();

    host.view.timeline.waitForCount(2);
    EXPECT_THAT(host.view.timeline.each(&host::ViewItem::id), ElementsAre("first", "last"));
    EXPECT_EQ(host.log.count("failed to parse Json payload Custom Notification.. "), 3);
    EXPECT_EQ(host.log.count("failed to get payload from notification.. "), 1);
}

TEST_F(Generic, ALinkOfTheEntryOpensDirectlyOrThroughTheLoginService) {
    constexpr const char* kUrl = "https://news.example/a";
    constexpr const char* kLinkId = "aHR0cHM6Ly9uZXdzLmV4YW1wbGUvYQ==";
    openPanel();
    host.engine.publish(
        {generic("direct", R"({"timeline": {"content": "One", "SSO": "TRUE"}, "ostray": {"message": "Q&A"}})"),
         generic("login", R"({"timeline": {"content": "Two", "SSO": true}})")});
    host.settle();
    host.clearRecords();

    for (const host::View::Link& link : std::vector<host::View::Link>{{}, "", "0", "not Base64!"}) {
        EXPECT_EQ(host.view.click("login", link), "Failure");
    }
    EXPECT_THAT(host.analytics.events.all(), IsEmpty());

    EXPECT_EQ(host.view.click("direct", kLinkId), "Success");
    EXPECT_THAT(waitForOpened(), ElementsAre(kUrl));
    host.analytics.events.waitForCount(2);
    EXPECT_THAT(host.analytics.events.each(&host::Event::code), ElementsAre("VOSK_HOME_FEED_READ", kClickEvent));
    EXPECT_THAT(host.analytics.events.last().params,
                IsSupersetOf({Pair("User GUID", host::kUserId), Pair("Notification_Action_Source", "HOME_PANEL"),
                              Pair("timelineContent", "One"), Pair("ostrayMessage", "Q&amp;A")}));

    EXPECT_EQ(host.view.click("login", kLinkId), "Success");
    host.container.jumps.waitFor();
    EXPECT_THAT(host.container.jumps.all(), ElementsAre(FieldsAre(kUrl, "WjxpcpqQkd7", testing::_, "token")));
}

TEST_F(Generic, AToastOpensOnlyPagesOfTheAllowList) {
    openPanel();
    host.container.sendUserContext({.allowList = {"https://good.example"}});

    clickToast("one", R"("clickAction": "openURL", "webURL": "https://evil.example/1")");
    clickToast("two", R"("clickAction": "openURL", "webURL": "https://evil.example/2", "SSO": "true")");
    EXPECT_EQ(host.log.count("URL not whitelisted"), 2);
    clickToast("three", R"("clickAction": "openURL", "webURL": "https://good.example/3", "SSO": "true")");
    clickToast("four", R"("clickAction": "openURL", "webURL": "https://good.example/4")");

    EXPECT_THAT(waitForOpened(), ElementsAre("https://good.example/4"));
    EXPECT_THAT(host.container.jumps.all(),
                ElementsAre(FieldsAre("https://good.example/3", "WjxpcpqQkd7", testing::_, "code")));
    EXPECT_FALSE(host.messages.has("ShowContainerWindow"));
}

TEST_F(Generic, AToastShowsTheTimelineOrAPanelEvenOnceTheViewIsBack) {
    const auto switchedTo = [this] { return host.view.messages.waitFor("SwitchTabOnClick").text("panelId"); };
    openPanel();

    clickToast("one", R"("clickAction": "panelSwitch", "panelName": "fonts")");
    clickToast("two", R"("clickAction": "dance", "panelName": "Fonts")");
    EXPECT_FALSE(host.view.messages.has("SwitchToVeziVavov"));
    clickToast("three", "");
    host.view.messages.waitFor("SwitchToVeziVavov");

    clickToast("four", R"("clickAction": "panelSwitch", "panelName": "Files")");
    EXPECT_EQ(switchedTo(), "FilesPanel_UI");
    EXPECT_FALSE(host.analytics.events.has("VOSK_HOME_QS_ADD_FILE"));

    host.view.quit();
    host.clearRecords();
    clickToast("five", R"("clickAction": "panelSwitch", "panelName": "Stock")");
    host.view.init();
    host.view.documentReady();
    EXPECT_EQ(switchedTo(), "StockPanel_UI");
}

}  // namespace
}  // namespace RoriZazurOZ
