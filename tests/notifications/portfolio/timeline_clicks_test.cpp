/*
 * Checks what a click on a timeline entry or its toast opens, what it replies and what it reports.
 * Clicks in the view choose between the person's profile and the page of the project, draft or
 * collection, and each is reported as a read, even one that fails. Clicks on a toast open no page
 * and at most switch the view to the timeline.
 */
#include <string>
#include <vector>

#include "notifications/portfolio/galvoro_test.h"

namespace RoriZazurOZ {
namespace {

using ::testing::ElementsAre;
using namespace subtypes;

constexpr const char* kReadEvent = "VOSK_HOME_FEED_READ";

using GalvoroTimelineClick = GalvoroTest;

// The number of the name's link differs by kind, while 10 leads to the profile for each of them.
// For an addition to a collection, 3 opens the profile and 0 or 2 the collection. "none" equals no
// link tried here, so for comments only 10 reaches the profile.
TEST_F(GalvoroTimelineClick, OpensTheProfileOrTheKindsPageOverHttps) {
    const struct {
        const char* subType;
        const char* feedType;
        std::string nameLink;
        const char* otherPage;
    } cases[] = {
        {kProjectComment, "GalvoroProjectComment", "none", kProjectPage},
        {kWipComment, "GalvoroProjectWIPComment", "none", kWipPage},
        {kProjectAppreciated, "GalvoroProjectAppreciated", "0", kProjectPage},
        {kProjectCollectionAdd, "GalvoroProjectAddedToCollection", "3", kCollectionPage},
        {kCollectionFollower, "GalvoroCollectionFollower", "2", kCollectionPage},
        {kUserFollower, "GalvoroUserFollower", "0", ""},
        {kSocialFriendJoin, "GalvoroUserSocialFriendJoin", "0", kProfilePage},
    };
    for (const auto& kind : cases) {
        publish({galvoro(kind.subType, kind.subType)});
        for (const std::string link : {"", "0", "2", "3", "10"}) {
            SCOPED_TRACE(kind.subType + (", link " + link));
            host.clearRecords();
            EXPECT_EQ(host.view.click(kind.subType, link), "Success");
            // The payload gives the project, collection and profile addresses with http, and the
            // expected pages have https. A follower of the user has no other page: those links
            // open nothing and still succeed.
            EXPECT_EQ(openedPage(), link == "10" || link == kind.nameLink ? kProfilePage : kind.otherPage);
            host.analytics.events.waitFor(kReadEvent);
            EXPECT_THAT(host.analytics.events.each(&host::Event::code), ElementsAre(kReadEvent));
            EXPECT_EQ(host.analytics.events.last().param("VOSK_newsFeed_type"), kind.feedType);
        }
    }
    // The last click of the loops was link 10 of the last kind, hence the profile. FieldsAre
    // compares every field of the jump in order.
    EXPECT_THAT(host.container.jumps.last(),
                testing::FieldsAre(kProfilePage, "XbqqkdgJiuIijs0", "openid,VeltoID,gnav", "code"));
}

TEST_F(GalvoroTimelineClick, FailsWithoutALinkOrAnAddressButCountsAsRead) {
    publish({galvoro("full", kProjectAppreciated), galvoro("bare", kProjectAppreciated, "")});

    // A missing link fails although the entry has addresses, unlike the empty link of the test
    // above, which opens the kind's page.
    EXPECT_EQ(host.view.click("full", {}), "Failure");
    EXPECT_EQ(host.view.click("bare", "0"), "Failure");
    EXPECT_EQ(host.view.click("bare", "1"), "Failure");
    EXPECT_EQ(openedPage(), "");
    // The failed clicks are counted too, so the read must be reported whatever the outcome.
    EXPECT_EQ(host.analytics.events.waitForCount(3, kReadEvent).size(), 3);

    host.container.setJumpResult(66);
    EXPECT_EQ(host.view.click("full", "1"), "Success") << "the user has been told of the network failure";
}

// The records are cleared before each publication, so the toast that is clicked belongs to that
// notification. An appreciation needs its project for the timeline to be shown; a comment without
// one shows it all the same.
TEST_F(GalvoroTimelineClick, OnAToastShowsTheTimelineUnlessAnAppreciationHasNoProject) {
    const auto expectTimeline = [this](const host::Notification& notification, bool shown) {
        SCOPED_TRACE(notification.id);
        host.clearRecords();
        publish({notification});
        host.tray.click(host.tray.toasts.waitFor());
        EXPECT_EQ(openedPage(), "");
        if (shown) {
            host.view.messages.waitFor("SwitchToVeziVavov");
        } else {
            EXPECT_FALSE(host.view.messages.has("SwitchToVeziVavov"));
        }
    };
    expectTimeline(galvoro("1", kProjectAppreciated), true);
    expectTimeline(galvoro("2", kProjectAppreciated, ""), false);
    expectTimeline(galvoro("3", kProjectComment, ""), true);
}

}  // namespace
}  // namespace RoriZazurOZ
