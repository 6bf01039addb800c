// How each kind looks in the view and in the tray.
#include <string>
#include <vector>

#include "notifications/portfolio/galvoro_test.h"

namespace RoriZazurOZ {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
using namespace subtypes;

using GalvoroWording = GalvoroTest;

// The same payload feeds each kind, so a kind that reads the wrong member shows up in its text.
// Names are escaped for the view, which takes HTML, and stay raw in the toast, which takes plain
// text.
TEST_F(GalvoroWording, EscapesNamesInTheViewAndNotInTheToast) {
    const std::string name = R"(A<n L&"e)";
    // The id is what the view sends back on a click, so it must agree with the number that the
    // click handling expects. The name is link 0 for an appreciation but 3 for an addition to a
    // collection.
    const auto link = [](const std::string& id) { return R"(<a id=")" + id + R"(">A&lt;n L&amp;&quot;e</a>)"; };
    const std::string comment = R"(<span class="friend_name">A&lt;n L&amp;&quot;e:</span> "&lt;i&gt;")";
    const std::vector<std::string> buttons = {"positiveItem=Accept", "negativeItem=Reject"};
    const struct {
        std::string subType;
        std::string html;
        std::string title;
        std::string toast;
        // Expected leaves of the entry's payload element, each as name=text and in document order.
        std::vector<std::string> payload;
    } cases[] = {
        {kProjectComment,
         comment,
         "New Comment on Your Galvoro Project",
         name + R"( commented on P<: "<i>")",
         {"projectIcon=project.png"}},
        {kWipComment,
         comment,
         "New Comment on Your Galvoro WIP",
         name + R"( commented on W<: "<i>")",
         {"projectIcon=wip.png"}},
        {kProjectAppreciated,
         link("0") + " appreciated your project",
         "New Appreciation on Your Galvoro Project",
         name + " appreciated P<",
         {"projectIcon=project.png"}},
        {kProjectCollectionAdd,
         link("3") + " saved your project",
         "Your Galvoro Project was Added to a Collection",
         name + " added P< to their collection C&",
         {"collectionName=C&amp;", "icon=1.png", "icon=", "icon=3.png"}},
        {kCollectionFollower,
         link("2") + R"( followed your collection "<a id="0">C&amp;</a>")",
         "New Follower of Your Galvoro Collection",
         name + " started following C&",
         {"collectionName=C&amp;"}},
        {kUserFollower,
         link("0") + " followed your work",
         "New Follower on Galvoro",
         name + " started following your work",
         {}},
        {kSocialFriendJoin,
         "Your N&amp; friend " + link("0") + " joined Galvoro",
         "",
         "Your N& friend " + name + " has joined Galvoro",
         {}},
        {kCoOwnCollectionInvite, link("3") + R"( has invited you to co-own the collection: <a id="2">"C&amp;"</a>)",
         "Galvoro Collection Invitation", name + " has invited you to co-own the collection C&", buttons},
        {kCoOwnProjectInvite, link("3") + R"( has invited you to co-own the project: <a id="2">"P&lt;"</a>)",
         "Galvoro Project Invitation", name + " has invited you to co-own the project P<", buttons},
        {kFeedbackCircleInvite, link("3") + " has invited you to join their Feedback Circle",
         "Galvoro Feedback Circle Invitation", name + " has invited you to join their Feedback Circle", buttons},
    };
    for (const auto& kind : cases) {
        SCOPED_TRACE(kind.subType);
        // Each kind is published alone with cleared records, so its toast is not merged with that
        // of another and waitFor() finds the right item.
        host.clearRecords();
        publish({galvoro(kind.subType, kind.subType)});

        // The accept and reject buttons mark an invitation, which appears among the requests and
        // not in the timeline.
        const host::ViewItem item = (kind.payload == buttons ? host.view.requests : host.view.timeline).waitFor();
        EXPECT_EQ(item.html, kind.html);
        EXPECT_EQ(host.tray.toasts.waitFor().title, kind.title);
        EXPECT_EQ(host.tray.toasts.waitFor().message, kind.toast);

        // Reading the XML has already undone one level of escaping. The avatar's address therefore
        // reads as in the payload, whereas the collection name still shows &amp; because it was
        // escaped as HTML too.
        EXPECT_THAT(item.xml.texts("avatarIcon"), ElementsAre("ann.png?a&b"));
        // Only for an invitation to a collection does the avatar come after the message as its
        // sibling.
        EXPECT_EQ(item.xml.has("msgHTML/following-sibling::avatarIcon"), kind.subType == kCoOwnCollectionInvite);
        EXPECT_EQ(item.xml.count("payload"), kind.payload.empty() ? 0 : 1);
        std::vector<std::string> payload;
        // The first path takes children without elements of their own, which skips the
        // collectionIcons wrapper; the second adds its icons. A null icon stays as an empty one,
        // so "3.png" keeps the third place.
        for (const host::Xml& leaf : item.xml.all("payload/*[not(*)] | payload/collectionIcons/*")) {
            payload.push_back(leaf.name() + '=' + leaf.text());
        }
        EXPECT_EQ(payload, kind.payload);
    }
}

// Seven kinds come in twos and three invitations once each, 17 in all. Five of the pairs merge
// into one toast each, the invitations into one more, and the two additions and two friends keep
// their own: 5 + 1 + 4 = 10.
TEST_F(GalvoroWording, MergesTheToastsOfABatchExceptForAdditionsAndFriends) {
    std::vector<host::Notification> batch;
    for (const std::string subType : {kProjectComment, kWipComment, kProjectAppreciated, kProjectCollectionAdd,
                                      kCollectionFollower, kUserFollower, kSocialFriendJoin}) {
        // The ids must differ, since a second delivery under the same id updates the first entry
        // and would not count as another.
        batch.push_back(galvoro(subType + "1", subType));
        batch.push_back(galvoro(subType + "2", subType));
    }
    for (const char* subType : {kCoOwnCollectionInvite, kCoOwnProjectInvite, kFeedbackCircleInvite}) {
        batch.push_back(galvoro(subType, subType));
    }
    publish(batch);

    host.tray.toasts.waitForCount(10);
    // Comments on projects and on drafts share a wording but are counted apart, so the same
    // sentence appears twice with 2 and not once with 4. The three kinds of invitation, by
    // contrast, are counted together.
    EXPECT_THAT(
        host.tray.toasts.each(&host::Toast::message),
        UnorderedElementsAre("You have 2 new comments on your work", "You have 2 new comments on your work",
                             "You have 2 new appreciations on your work", "Your collections have 2 new followers",
                             "You have 2 new followers of your work", "You have 3 new invitations",
                             HasSubstr("to their collection"), HasSubstr("to their collection"),
                             HasSubstr("has joined"), HasSubstr("has joined")));
}

// JSON can spell characters that XML cannot hold.
TEST_F(GalvoroWording, AControlCharacterDoesNotCostAnEntry) {
    // The escapes stand for a control character, a null character, half of a surrogate pair and
    // U+FFFF, after which the final "e" is an ordinary letter. The second payload is not JSON at
    // all.
    publish({galvoro("odd", kProjectComment, R"("comment": "a\u0001b\u0000c\udc00d\uffffe")"),
             galvoro("broken", kProjectComment, "?")});

    host.view.timeline.waitFor();
    host.tray.toasts.waitFor();
    // The letters must survive in order up to the closing quote, so a text cut off at the null
    // character fails. What takes the place of the odd characters is left open. The list has one
    // element because the broken payload gives no entry, only the log line below.
    EXPECT_THAT(host.view.timeline.each(&host::ViewItem::html), ElementsAre(testing::ContainsRegex("a.*b.*c.*d.*e\"")));
    EXPECT_THAT(host.tray.toasts.each(&host::Toast::message), ElementsAre(testing::ContainsRegex("a.*b.*c.*d.*e\"")));
    EXPECT_TRUE(host.log.has("failed to parse Json payload Galvoro Notification.. {?}"));
}

}  // namespace
}  // namespace RoriZazurOZ
