/*
 * Checks how notifications about shared folders and libraries become timeline entries, toasts and
 * click actions. Each test calls openSharing, feeds in drafts through show or host.engine, and
 * reads what host recorded for the view, the tray, messages, analytics and the log. Delivery is
 * asynchronous, so results are awaited by count or id before they are compared. Records pile up
 * within a test until clearRecords, and takeJumps hands out the jumps made since its last call.
 */
#include <algorithm>

#include "notifications/sharing/sharing_test.h"

namespace sharing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SharingTimeline : public SharingTest {
protected:
    // Once there are at least `wanted`.
    std::vector<std::string> feedTypesRead(size_t wanted) const {
        std::vector<std::string> types;
        // Counts from the last clearRecords, so a caller that has not cleared in between must pass
        // the running total. The types keep the order in which the events were recorded.
        for (const host::Event& event : host.analytics.events.waitForCount(wanted, "VOSK_HOME_FEED_READ")) {
            types.push_back(event.param("VOSK_newsFeed_type"));
        }
        return types;
    }

    // The section parameter is appended with an ampersand, which relies on kItemUrl already having
    // a query.
    const std::string activityJump = publicCloudJump(std::string(kItemUrl) + "&section=activity");
};

TEST_F(SharingTimeline, EachKindHasItsTextsInBothClouds) {
    // The ids in these links are the numbers that the click tests pass: 1 for the sender and 0 for
    // the shared item.
    const std::string person = "<a id=\"1\">Ada Byron</a>";
    const std::string item = "<a id=\"0\">Plans</a>";
    const std::string updated = " has updated your access to the shared ";
    const struct {
        const char* type;
        const char* enterpriseType;
        const char* subType;
        std::string html;
        const char* title;  // null without a toast
        std::string toast;
        // Follows the cloud suffix instead of preceding it, so a comment toast reads "Ada Byron
        // commented on Plans on Acme: "Nice"". Rows that leave it out get an empty string.
        std::string toastEnding;
    } kinds[] = {
        {kFolder, kEnterpriseFolder, kAcceptOther, person + " has joined " + item, "Collaboration Invitation",
         "Ada Byron has joined Plans"},
        {kFolder, kEnterpriseFolder, kUpdateRole, person + updated + "folder " + item, "Collaboration Invitation",
         "Ada Byron" + updated + "folder Plans"},
        {kFolder, kEnterpriseFolder, kComment, "Ada Byron commented on " + item, "New Comment",
         "Ada Byron commented on Plans", ": \"Nice\""},
        {kLibrary, kEnterpriseLibrary, kAcceptOther, person + " has joined " + item, "Library Invitation",
         "Ada Byron has joined Plans"},
        {kLibrary, kEnterpriseLibrary, kUpdateRole, person + updated + "library " + item, "Library Invitation",
         "Ada Byron" + updated + "library Plans"},
        {kLibrary, kEnterpriseLibrary, kAcceptSelf, "You joined a shared library " + item, nullptr},
    };
    openSharing();
    for (const auto& kind : kinds) {
        // Crossed on purpose: the cloud id chooses the texts, whatever the namespace.
        for (const auto& [type, cloud, suffix] :
             {std::tuple{kind.enterpriseType, "", ""}, {kind.type, kCloud, " on Acme"}}) {
            // The type is part of the id because the same subtype runs under both types of a kind.
            const std::string id = std::string(type) + '/' + kind.subType;
            SCOPED_TRACE(id);
            host.clearRecords();
            show(draft(id, type, kind.subType).inCloud(cloud));

            const host::ViewItem entry = host.view.timeline.waitFor(id);
            EXPECT_EQ(entry.html, kind.html + suffix);
            // The view gets the plain type even when the enterprise one was delivered.
            EXPECT_EQ(entry.type, kind.type);
            if (kind.title != nullptr) {
                const host::Toast toast = host.tray.toasts.waitFor();
                EXPECT_EQ(toast.title, kind.title);
                EXPECT_EQ(toast.message, kind.toast + suffix + kind.toastEnding);
            } else {
                // The entry has already arrived here, and clearRecords has removed the toasts of
                // earlier rows.
                EXPECT_FALSE(host.tray.toasts.has());
            }
        }
    }
}

TEST_F(SharingTimeline, OutsideTextIsInertInHtmlAndVerbatimInToasts) {
    const std::string raw = "<script>&\"";
    const std::string inert = "&lt;script&gt;&amp;&quot;";
    const auto occurrences = [](const std::string& text, const std::string& part) {
        int count = 0;
        // Resuming one character after each match would count overlapping matches too, but neither
        // the raw nor the inert text can overlap itself.
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    };
    const struct {
        const char* type;
        std::string subType;
        std::string item;
        // The outside texts in a line are the first name, the last name, the item name and the
        // cloud name, which makes 4. An own joining names no person and has 2. The toast of a
        // comment also quotes the comment, which makes 5.
        int inHtml;
        int inToast;
    } kinds[] = {
        {kFolder, kInvite, ".folder", 4, 4},
        {kFolder, kAcceptOther, ".folder", 4, 4},
        {kLibrary, kAcceptSelf, ".library", 2, 0},
        {kFolder, kComment, ".asset", 4, 5},
    };
    openSharing(raw);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.subType);
        host.clearRecords();
        show(draft(kind.subType, kind.type, kind.subType)
                 .inCloud(kCloud)
                 .with(".user.firstName", raw)
                 .with(".user.lastName", raw)
                 .with(kind.item + ".name", raw)
                 .with(".comment", raw));

        // Invitations go to the requests list and the other kinds to the timeline.
        const host::ViewItem item = (kind.subType == kInvite ? host.view.requests : host.view.timeline).waitFor();
        EXPECT_EQ(occurrences(item.html, inert), kind.inHtml) << item.html;
        EXPECT_EQ(occurrences(item.html, "<script"), 0);
        // A row that expects no toast searches an empty string, because waiting for a toast would
        // not end well.
        EXPECT_EQ(occurrences(kind.inToast > 0 ? host.tray.toasts.waitFor().message : "", raw), kind.inToast);
    }
    // Needs the comment row to be the last one, since clearRecords at the start of a further row
    // would remove its entry. The quotation marks around the comment are added by the code under
    // test and stay unescaped, while those inside it become entities.
    EXPECT_EQ(host.view.timeline.last(kComment).xml.text("payload/comment"), '"' + inert + '"');
}

TEST_F(SharingTimeline, EachFeatureSwitchDropsOnlyItsOwnNamespaces) {
    const struct {
        host::UserContext switches;
        // Listed in the order of the delivery loop below, because the results are compared as
        // sequences. Switching off designLibrary drops both library types, while each of the other
        // two switches drops a single folder type.
        std::vector<std::string> shown;
    } cases[] = {
        {{.designLibrary = true, .filesPanel = false, .privateCloud = true},
         {kEnterpriseFolder, kLibrary, kEnterpriseLibrary}},
        {{.designLibrary = true, .filesPanel = true, .privateCloud = false}, {kFolder, kLibrary, kEnterpriseLibrary}},
        {{.designLibrary = false, .filesPanel = true, .privateCloud = true}, {kFolder, kEnterpriseFolder}},
    };
    openSharing();
    // Runs on across the rows, so no two drafts in this test share an id.
    int serial = 0;
    for (const auto& row : cases) {
        host.container.sendUserContext(row.switches);
        std::vector<std::string> entries;
        std::vector<std::string> invitations;
        for (const char* type : {kFolder, kEnterpriseFolder, kLibrary, kEnterpriseLibrary}) {
            host.clearRecords();
            host.engine.deliver(
                {draft(std::to_string(++serial), type, kAcceptOther), draft(std::to_string(++serial), type, kInvite)});
            // A dropped type leaves no record to wait for, so settling is what gives a wrongly
            // shown one the chance to appear before the counts are taken.
            host.settle();
            if (std::ranges::find(row.shown, type) != row.shown.end()) {
                host.view.timeline.waitFor();
                host.view.requests.waitFor();
            }
            // Adds the type once per recorded entry, so a duplicate fails the comparison just as a
            // leaked or lost entry does.
            entries.insert(entries.end(), host.view.timeline.count(), type);
            invitations.insert(invitations.end(), host.view.requests.count(), type);
        }
        EXPECT_EQ(entries, row.shown);
        EXPECT_EQ(invitations, row.shown);
    }
}

TEST_F(SharingTimeline, OnlyBrokenJsonOrAMissingCommentRejectsAPayload) {
    openSharing();
    // Of the four, "scalar" is valid JSON without any fields and "null comment" has its key with
    // no value, and both are shown. A comment placed under the asset does not count as the
    // notification's own.
    host.engine.publish({
        {.id = "broken", .type = kLibrary, .subType = kAcceptOther, .payload = "{"},
        {.id = "scalar", .type = kFolder, .subType = kAcceptOther, .payload = "7"},
        draft("misplaced comment", kFolder, kComment).without("comment").with(".asset.comment", "Nice"),
        draft("null comment", kFolder, kComment).with(".comment", Json::nullValue),
    });
    host.settle();

    host.view.timeline.waitForCount(2);
    EXPECT_THAT(host.view.timeline.each(&host::ViewItem::id), ElementsAre("scalar", "null comment"));
    // A null comment is shown as an empty text between quotation marks.
    EXPECT_EQ(host.view.timeline.last("null comment").xml.text("payload/comment"), "\"\"");
    EXPECT_TRUE(host.log.has("failed to parse Json payload Design Library Notification.. {"));
    EXPECT_TRUE(host.log.has("failed to get comment from FolderCollabNotificationAssetComment"));

    // Without addresses there are no links, and nothing to open.
    EXPECT_THAT(host.view.timeline.last("scalar").html, testing::Not(testing::HasSubstr("<a")));
    // These are the link numbers that work on complete notifications in the tests below.
    for (const int link : {0, 1, 10}) {
        EXPECT_EQ(host.view.click("scalar", link), "Failure") << link;
    }
}

TEST_F(SharingTimeline, AFolderOpensInTheFilesPanel) {
    openSharing();
    show(draft("role", kEnterpriseFolder, kUpdateRole).inCloud(kCloud).with(".folder.url", "folder:1"));
    EXPECT_THAT(host.view.timeline.waitFor("role").xml.texts("payload/*"),
                ElementsAre("+<span class='update_count'>1</span> More Invite Accepted",
                            "+<span class='update_count'></span> More Invites Accepted"));

    EXPECT_EQ(host.view.click("role", 0), "Success");
    EXPECT_EQ(host.tray.click(host.tray.toasts.waitFor()), "Success");
    // Neither the click on the entry nor the one on the toast raises the window for a folder.
    EXPECT_FALSE(host.messages.has("ShowContainerWindow"));
    EXPECT_EQ(host.view.click("role", "00"), "Success");
    EXPECT_EQ(host.view.click("role", {}), "Failure");
    // Three of the four clicks above succeed, yet two requests are expected, so "Success" alone
    // does not prove that a folder was opened.
    ASSERT_EQ(host.messages.waitForCount(2, "openFolderForCloud").size(), 2);
    const host::Message request = host.messages.last("openFolderForCloud");
    EXPECT_EQ(request.targetId, "FilesPanel_BL");
    EXPECT_TRUE(request.isAsync);
    EXPECT_THAT(request.texts("folderURL | cloudId"), ElementsAre("folder:1", kCloud));

    host.view.click("role", 1);
    host.view.click("role", 10);
    // Links 1 and 10 both lead to the sender's profile.
    EXPECT_THAT(takeJumps(), ElementsAre(profileJump(), profileJump()));
    // Six clicks come before this line and the one without a link fails, which leaves five reads.
    // A changed role is reported under the same type as a joining.
    EXPECT_EQ(feedTypesRead(5), std::vector<std::string>(5, "FolderCollabAcceptOther"));

    // The user's own joining is held, but not shown.
    host.clearRecords();
    show(draft("self", kFolder, kAcceptSelf));
    // What a later one shows comes first.
    show(draft("other", kFolder, kAcceptOther));
    // Without an id this yields the first entry since clearRecords, so an entry for "self" would
    // have been found instead.
    EXPECT_EQ(host.view.timeline.waitFor().id, "other");
    EXPECT_THAT(host.tray.toasts.waitFor().message, testing::HasSubstr("has joined"));
    // The held notification still answers to its id, and unlike "role" above it opens without a
    // link number.
    EXPECT_EQ(host.view.click("self", {}), "Success");
    // The address is the sole field of the request, as this draft has no cloud id to pass on.
    EXPECT_THAT(host.messages.waitFor("openFolderForCloud").texts("*"), ElementsAre(kItemUrl));
    EXPECT_THAT(feedTypesRead(1), ElementsAre("FolderCollabAcceptSelf"));
}

TEST_F(SharingTimeline, ALibraryOpensItsActivityPageIfAllowed) {
    openSharing();
    show(draft("self", kLibrary, kAcceptSelf));
    show(draft("role", kLibrary, kUpdateRole));
    host.view.timeline.waitFor("role");
    host.view.click("self", 1);
    host.view.click("role", 0);
    host.tray.click(host.tray.toasts.waitFor());
    // Link 1 of the user's own joining leads to the library as well, not to a profile.
    EXPECT_THAT(takeJumps(), ElementsAre(activityJump, activityJump, activityJump));
    host.messages.waitFor("ShowContainerWindow");
    // Three clicks jump, but two reads are expected. The changed role is again reported as a
    // joining.
    EXPECT_THAT(feedTypesRead(2), ElementsAre("DesignLibraryAcceptSelf", "DesignLibraryAcceptOther"));

    show(draft("foreign", kLibrary, kAcceptOther).with(".library.url", "https://evil.example/"));
    // The click counts as handled although the address is refused, so the refusal shows only in
    // the missing jump and in the log.
    EXPECT_EQ(host.view.click("foreign", 0), "Success");
    EXPECT_THAT(takeJumps(), IsEmpty());
    EXPECT_TRUE(host.log.has("DesignLibraryNotificationAcceptOther : URL not whitelisted"));
}

TEST_F(SharingTimeline, ACommentOpensItsFileThroughItsOwnCloud) {
    openSharing();
    show(draft("public", kEnterpriseFolder, kComment));
    host.view.timeline.waitFor("public");
    host.view.click("public", 1);
    host.view.click("public", 10);
    host.tray.click(host.tray.toasts.waitFor());
    EXPECT_EQ(host.view.click("public", {}), "Failure");
    // A comment's text has no link on the sender, so here link 1 opens the file and link 10 the
    // profile.
    EXPECT_THAT(takeJumps(), ElementsAre(activityJump, profileJump(), activityJump));
    EXPECT_FALSE(host.messages.has("ShowContainerWindow"));
    EXPECT_EQ(feedTypesRead(3), std::vector<std::string>(3, "FolderCollabAssetComment"));

    show(draft("enterprise", kFolder, kComment).inCloud(kCloud).with(".asset.url", "https://acme.example/f"));
    host.view.click("enterprise", 0);
    // The jump carries the client, scope and code of the enterprise cloud, although the draft has
    // the plain folder type: the cloud id decides.
    EXPECT_THAT(takeJumps(), ElementsAre("https://acme.example/f cloud-client cloud-scope code"));

    // Without the asset there is no address to open, so the click itself fails, unlike one on a
    // refused address.
    show(draft("no file", kFolder, kComment).without("asset"));
    EXPECT_EQ(host.view.click("no file", 0), "Failure");
}

}  // namespace
}  // namespace sharing
