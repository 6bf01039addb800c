// The road of a notification from the engine to the view, the dock and the tray, through the module's exports.
#include "notifications/core/vocabulary.h"
#include "support/panel_test.h"
#include "support/samples.h"

namespace RoriZazurOZ {
namespace {

using namespace samples;
using host::Notification;
using host::Toast;
using host::ViewItem;
using ::testing::_;
using ::testing::ElementsAre;
using ::testing::FieldsAre;

class Worker : public support::PanelTest {
protected:
    void SetUp() override {
        openPanel();
        host.settle();
        host.clearRecords();
    }

    void deliver(std::vector<Notification> notifications) {
        host.engine.deliver(std::move(notifications));
        host.settle();
    }
};

TEST_F(Worker, ASignalLeadsToOneTimelineMessageOldestFirstWithoutASwitchedOffCategory) {
    host.preferences.setShowSwitch("apps.general.showTimelineNotifications", false);
    const int64_t now = host::ago({});
    host.engine.publish({follower("middle", now - 2000), appUpdate("hidden", "Paint", subtypes::kAppInstalled),
                         follower("newest", now - 1000), follower("oldest", now - 3000)});
    host.settle();

    EXPECT_EQ(host.engine.requests.count("GetDataByID"), 1);
    host.view.messages.waitFor("FreshTimelineNotification");  // with all its items
    EXPECT_EQ(host.view.messages.count("FreshTimelineNotification"), 1);
    EXPECT_THAT(host.view.timeline.each(&ViewItem::id), ElementsAre("oldest", "middle", "newest"));
    EXPECT_TRUE(host.log.has(
        [](const host::LogLine& line) { return line.matches("Notification parsed") && line.matches("hidden"); }));
}

TEST_F(Worker, OrdersStampsAsTextAndSkipsWhatItCannotUse) {
    using host::Element;
    Element unstamped = follower("unstamped").toElement();
    std::erase_if(unstamped.children, [](const Element& child) { return child.name == "timestamp"; });

    host.engine.deliverRaw("<notifications><notification>");
    host.engine.deliverRaw("<notifications/>");
    host.engine.deliverRaw(
        Element("notifications",
                {follower("999", 999).toElement(), follower("tie-z", 1000).toElement(), unstamped,
                 fromAda("unknown", "no.such.kind", 1000).toElement(), follower("tie-a", 1000).toElement()})
            .toString());
    host.settle();

    host.view.messages.waitFor("FreshTimelineNotification");  // with all its items
    EXPECT_EQ(host.view.messages.count("FreshTimelineNotification"), 1);
    EXPECT_THAT(host.view.timeline.each(&ViewItem::id), ElementsAre("tie-z", "tie-a", "999"));
}

TEST_F(Worker, InvitationsGoOutOneByOneAheadOfTheTimelineWhateverItsSwitchSays) {
    deliver(
        {follower("f"), fromAda("i1", subtypes::kFeedbackCircleInvite), fromAda("i2", subtypes::kCoOwnProjectInvite)});

    // Each receiver gets its messages in order; the receivers may get theirs in any order.
    const auto names = [this](const char* receiver) {
        return host.messages.each(&host::Message::name, [&](const host::Message& message) {
            return message.targetId == receiver && message.name != "UpdateTimestamp";
        });
    };
    host.messages.waitForCount(5, [](const host::Message& message) {
        return message.targetId == host::applet::kView && message.name != "UpdateTimestamp";
    });
    EXPECT_THAT(names(host::applet::kView), ElementsAre("UpdateNotification", "ShowHeaderBar", "UpdateNotification",
                                                        "ShowHeaderBar", "FreshTimelineNotification"));
    host.tray.toasts.waitForCount(2);
    EXPECT_THAT(names(host::applet::kTray), ElementsAre("ShowTrayNotification", "ShowTrayNotification"));
    EXPECT_THAT(host.view.headers.all(),
                ElementsAre(host::Header{"1 Invite", false}, host::Header{"2 Invites", false}));
    host.dock.badges.waitForLast(host::Badge{true, 2});
    EXPECT_THAT(host.tray.toasts.all().front(), FieldsAre("New Invitations on Galvoro", "You have 2 new invitations",
                                                          "updateRequestViewOSTrayAction", _));

    host.preferences.setShowSwitch("galvoro.general.showTimelineNotifications", false);
    host.preferences.setShowSwitch("galvoro.general.showTrayNotifications", false);
    deliver({fromAda("i3", subtypes::kFeedbackCircleInvite)});
    host.view.requests.waitFor("i3");
    // A later toast shows that none came for it.
    host.preferences.setShowSwitch("galvoro.general.showTrayNotifications", true);
    deliver({fromAda("i4", subtypes::kFeedbackCircleInvite)});
    EXPECT_EQ(host.tray.toasts.waitForCount(3).size(), 3);
}

TEST_F(Worker, ToastsOfOneKindMergeWithinABatchAndALoneOneKeepsItsText) {
    deliver({follower("f1"), fromAda("c", subtypes::kProjectComment, 0, "use {0} here"), follower("f2"),
             follower("f<3>&"), fromAda("j", subtypes::kSocialFriendJoin)});
    deliver({follower("f4")});

    const std::vector<Toast> toasts = host.tray.toasts.waitForCount(4);
    ASSERT_EQ(toasts.size(), 4);
    EXPECT_THAT(host::Xml(toasts[0].clickBody).texts("actionMessage/id | context"), ElementsAre("j", ""));
    EXPECT_EQ(toasts[1].message, R"(Ada King commented on Dawn: "use {0} here")");
    EXPECT_THAT(toasts[2], FieldsAre("New Followers on Galvoro", "You have 3 new followers of your work",
                                     "timelineViewOSTrayAction",
                                     "<data><actionMessage><id>f&lt;3&gt;&amp;</id></actionMessage></data>"));
    EXPECT_EQ(host.tray.click(toasts[2]), "Success");
    EXPECT_THAT(toasts[3], FieldsAre("New Follower on Galvoro", "Ada King started following your work", _, _));
}

TEST_F(Worker, AppUpdatesWaitForTheAnnouncedNumberAndNeverReachTheView) {
    deliver({appUpdate("u1", "Paint")});
    host.appsPanel.announceUpdates(2);
    deliver({appUpdate("u2", "Paint")});

    // The toast of the third is the first: none came before it.
    deliver({appUpdate("u3", "Draw")});
    ASSERT_THAT(host.tray.toasts.waitForCount(1), ElementsAre(FieldsAre("Zephyra", "You have 2 App updates available",
                                                                        "updateRequestViewOSTrayAction", _)));
    EXPECT_EQ(host.tray.toasts.last().id(), "Draw");

    host.appsPanel.announceUpdates(1);
    deliver({appUpdate("u4", "Film")});
    EXPECT_EQ(host.tray.toasts.waitForCount(2).back().message, "Update available for Sketch");
    deliver({entry("later")});
    host.view.timeline.waitFor("later");  // after what the updates would have sent the view
    EXPECT_FALSE(host.view.requests.has());
    EXPECT_FALSE(host.view.headers.has());
}

}  // namespace
}  // namespace RoriZazurOZ
