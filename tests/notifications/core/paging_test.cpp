/*
 * Checks how the timeline and the invitations are fetched in pages, from the first load through
 * scrolls to the end, and again after a retry or a change of user. The engine is filled first,
 * then the panel is opened, and the ids shown are compared with those stored. Requests are counted
 * and their timestamps read, to show that paging moves on and stops. Some cases hold the engine's
 * replies back so that events meet in a chosen order. The parameterized cases at the end play a
 * scene each and share one final check.
 */
#include <atomic>
#include <chrono>
#include <functional>

#include "platform/clock.h"
#include "support/eventually.h"
#include "support/linked_panel_test.h"
#include "support/samples.h"

namespace {

using namespace std::chrono_literals;
using namespace samples;
using host::Notification;
using host::ViewItem;
using host::channel::kHistoryPage;
using host::channel::kRequestsPage;
using host::channel::kTimelinePage;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

constexpr const char* kPage = "HistoricalTimelineNotification";
// Says that the timeline has run out. An empty engine leads to this message and to no page at all.
constexpr const char* kNoMore = "NoMoreTimelineNotification";

// `count` entries, newest first, in runs of `tied` that share a millisecond.
std::vector<Notification> entries(int count, int tied = 1) {
    // Read once, so that the stamps depend only on the index.
    const std::int64_t newest = host::ago(1h);
    std::vector<Notification> result;
    result.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Integer division makes the runs: with tied at 3, entries 0 to 2 share the newest stamp
        // and entries 3 to 5 are one millisecond older.
        result.push_back(entry("n" + std::to_string(i), newest - i / tied));
    }
    return result;
}

// Ids of the first `count` notifications. The default takes them all, since the smaller of count
// and size bounds the loop.
std::vector<std::string> idsOf(const std::vector<Notification>& notifications, std::size_t count = SIZE_MAX) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < std::min(count, notifications.size()); ++i) {
        ids.push_back(notifications[i].id);
    }
    return ids;
}

class Paging : public support::PanelTest {
protected:
    // The number of entries that one scroll brings. Each scroll ends in a page, an empty one at the end.
    std::size_t scroll() {
        // Taken before the scroll, so that the wait is for the page of this scroll and not for an
        // earlier one.
        const std::size_t pages = host.view.messages.count(kPage);
        EXPECT_EQ(host.view.scroll(), "Success");
        return host.view.messages.waitForCount(pages + 1, kPage).back().xml().count("Notifications/Notification");
    }

    // Once there are at least `wanted`.
    std::vector<std::string> shown(size_t wanted = 0) const {
        // The ids keep the order in which the view received them and repeats are not removed, so
        // callers can check both.
        std::vector<std::string> ids;
        for (const ViewItem& item : host.view.timeline.waitForCount(wanted)) {
            ids.push_back(item.id);
        }
        return ids;
    }

    // The order matters: the reset comes first, then the old records go, then the view loads. What
    // is shown afterwards can only come from the new load.
    void retryAfterNetworkError() {
        host.send("PYX_NETWORK_ERROR_RETRY");
        host.clearRecords();
        host.loadView();
    }
};

TEST_F(Paging, ShowsEveryEntryOnceAndTheNewestAgainAfterARetry) {
    // Runs of three do not fit pages of ten. Entries n9, n10 and n11 share a stamp, so the first
    // page ends inside a run, and the next may neither skip n10 nor repeat n9.
    const std::vector<Notification> stored = entries(25, 3);
    host.engine.store(stored);
    openPanel();
    EXPECT_THAT(shown(10), UnorderedElementsAreArray(idsOf(stored, 10)));
    // The preference may be written after the page is shown, so it is polled for.
    EXPECT_TRUE(support::eventually([this] { return host.preferences.get("NotificationsExist") == "1"; }));

    EXPECT_EQ(scroll(), 10);
    EXPECT_EQ(scroll(), 5);
    EXPECT_EQ(scroll(), 0);
    EXPECT_THAT(shown(stored.size()), UnorderedElementsAreArray(idsOf(stored)));
    std::vector<std::string> stamps;
    for (const ViewItem& item : host.view.timeline.all()) {
        stamps.push_back(item.xml.text("timestamp"));
    }
    // Ties pass this check, which the runs of equal stamps need.
    EXPECT_TRUE(std::ranges::is_sorted(stamps, std::greater()));

    retryAfterNetworkError();
    EXPECT_THAT(shown(10), UnorderedElementsAreArray(idsOf(stored, 10)));
}

TEST_F(Paging, ARetryKeepsAnEntryThatTheServerStampedAheadOfTheClock) {
    openPanel();
    // A negative age lies ahead, so this stamp is ten minutes in the future. Loading after the
    // retry must not take the local time as its upper bound, or the entry would be lost.
    host.engine.publish(entry("ahead", host::ago(-10min)));
    host.view.timeline.waitFor("ahead");
    retryAfterNetworkError();
    EXPECT_THAT(shown(1), ElementsAre("ahead"));
}

TEST_F(Paging, GetsThroughLongRunsOfOneMillisecondAndOfEntriesItCannotShow) {
    // The stamps form runs of 45, 45 and 5 entries. A run is longer than four pages of ten, so the
    // stamp alone cannot serve as the cursor.
    std::vector<Notification> stored = entries(95, 45);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // The first 30 entries and every seventh one have a type that cannot be shown. That leaves
        // 56 of the 95, and the first of them comes only after three pages' worth of others.
        if (i < 30 || i % 7 == 0) {
            stored[i].type = "unknown";
        } else {
            expected.push_back(stored[i].id);
        }
    }
    host.engine.store(stored);
    openPanel();
    // A page must not come back empty while something can still be shown, since an empty one ends
    // this loop.
    while (scroll() > 0) {
    }
    EXPECT_THAT(shown(expected.size()), UnorderedElementsAreArray(expected));
}

TEST_F(Paging, AfterSignOutStartsUnboundedAndStillEnds) {
    openPanel();
    // Two of the stamps are within one step back of zero, which would mean no bound again.
    for (const std::int64_t timestamp : {host::ago(1h), std::int64_t{500}, std::int64_t{1}}) {
        // Signing out and clearing the records make each round a session of its own, so the
        // request counts do not add up.
        host.container.signOut();
        host.clearRecords();
        host.engine.store({.id = "foreign", .type = "unknown", .timestamp = timestamp});
        host.openPanel();

        const std::vector<host::EngineRequest> requests = host.engine.requests.all(kTimelinePage);
        // Stops the test if there is no second request, because requests[1] is read below. The
        // upper limit of three shows that the search ends.
        ASSERT_GE(requests.size(), 2);
        EXPECT_LE(requests.size(), 3);
        // Zero stands for no bound. The second request starts from the stamp of the one entry
        // found, although that entry cannot be shown.
        EXPECT_EQ(requests[0].xml.text("timestamp"), "0");
        EXPECT_EQ(requests[1].xml.text("timestamp"), std::to_string(timestamp));
        EXPECT_EQ(host.view.messages.waitForCount(1, kNoMore).size(), 1);
    }
}

TEST_F(Paging, EndsAtEntriesThatNoCursorCanPass) {
    // A stamp of -1 gives no usable point from which to go on, so the timeline has to end here and
    // not ask for the same page again.
    host.engine.store({entry("good"), {.id = "timeless", .type = "unknown", .timestamp = -1}});
    openPanel();
    EXPECT_THAT(shown(1), ElementsAre("good"));
    host.view.messages.waitFor(kNoMore);
    EXPECT_EQ(scroll(), 0);
    // A ceiling that catches an endless loop, not the exact number of requests.
    EXPECT_LE(host.engine.requests.count(kTimelinePage) + host.engine.requests.count(kHistoryPage), 10);
}

TEST_F(Paging, SkipsBadEntriesInAPageAndInABatch) {
    // Builds a document of nine entries in which only the first and the last can be used. Between
    // them are cut-off JSON, JSON nested 5000 deep, and five entries that each lack one field.
    const auto withBadOnes = [](const std::string& first, const std::string& last) {
        Notification broken = entry("broken", host::ago(2h));
        broken.payload = "{\"timeline\":";
        Notification deep = entry("deep", host::ago(2h));
        deep.payload = std::string(5000, '[') + std::string(5000, ']');
        host::Element document("notifications",
                               {entry(first, host::ago(1h)).toElement(), broken.toElement(), deep.toElement()});
        for (const char* field : {"notification-id", "type", "sub-type", "timestamp", "payload"}) {
            host::Element incomplete = entry(std::string("no-") + field, host::ago(2h)).toElement();
            // Takes one field out of an otherwise complete entry, so that its absence is the only
            // reason to skip it.
            std::erase_if(incomplete.children, [&](const host::Element& child) { return child.name == field; });
            document.children.push_back(incomplete);
        }
        document.children.push_back(entry(last, host::ago(3h)).toElement());
        return document.toString();
    };
    openPanel();
    EXPECT_EQ(host.engine.deliverRaw(withBadOnes("a", "b"), kTimelinePage), "Success");
    // The same mixture, now as a batch on the default channel. It brings c, the last and oldest,
    // before d, while the page above keeps its order of a before b.
    EXPECT_EQ(host.engine.deliverRaw(withBadOnes("d", "c")), "Success");
    host.settle();
    EXPECT_THAT(shown(4), ElementsAre("a", "b", "c", "d"));
}

TEST_F(Paging, RunsOneScrollAtATimeAndTakesOnlyRepliesThatItExpects) {
    const std::vector<Notification> stored = entries(12);
    host.engine.store(stored);
    openPanel();
    // The first load is over and no scroll has begun, so neither reply is expected. If one were
    // taken, its id would turn up in the final comparison.
    host.engine.deliver({entry("late", 1000)}, kTimelinePage);
    host.engine.deliver({entry("unasked", 1000)}, kHistoryPage);

    // Holding the reply keeps the first scroll open, so the second one must be refused and must
    // not send a request.
    host.engine.hold();
    EXPECT_EQ(host.view.scroll(), "Success");
    EXPECT_EQ(host.view.scroll(), "Failure");
    EXPECT_EQ(host.engine.requests.waitForCount(1, kHistoryPage).size(), 1);
    host.engine.release();
    // Compares the order as well as the ids: the scroll adds the last two of the twelve behind the
    // first ten.
    EXPECT_EQ(shown(stored.size()), idsOf(stored));
}

TEST_F(Paging, AnEmptyEngineEndsTheTimelineAndBadRepliesAreRefused) {
    openPanel();
    EXPECT_EQ(host.view.messages.waitForCount(1, kNoMore).size(), 1);
    EXPECT_FALSE(host.view.messages.has(kPage));

    const std::string failure = host::errorDocument("any", 2);
    EXPECT_EQ(host.engine.deliverRaw(failure, kTimelinePage), "Failure");
    // Broken markup is accepted on the timeline's channel but refused on that of the invitations.
    // In neither case may it cause another end message or timeline request, as the two counts
    // below show.
    EXPECT_EQ(host.engine.deliverRaw("<broken", kTimelinePage), "Success");
    for (const std::string& reply : {failure, std::string("<broken"), std::string("<notifications/>")}) {
        EXPECT_EQ(host.engine.deliverRaw(reply, kRequestsPage), "Failure") << reply;
    }
    EXPECT_EQ(host.view.messages.count(kNoMore), 1);
    EXPECT_EQ(host.engine.requests.count(kTimelinePage), 1);
}

// Lasts one polling interval.
TEST_F(Paging, AsksAgainOnlyForInvitationKindsThatMayHaveMore) {
    const std::int64_t oldest = host::ago(3h);
    // The only entry of its kind, and nothing to show. The kind must still be asked for again,
    // since older invitations may lie behind it.
    Notification expired = inState(invitation("expired", oldest), "EXPIRED");
    expired.type = RoriZazurOZ::types::kEnterpriseLibrary;
    // One step back from stamp 1 would be 0, which means no bound. This kind therefore counts as
    // finished and is missing from the second pass.
    Notification primordial = inState(invitation("primordial", 1), "EXPIRED");
    primordial.type = RoriZazurOZ::types::kLibrary;
    host.engine.store({invitation("old", oldest), invitation("new", host::ago(1h)), expired, primordial});
    openPanel();
    host.view.requests.waitForCount(2);
    EXPECT_THAT(host.view.requests.each(&ViewItem::id), ElementsAre("new", "old"));
    // Both invitations must reach the view in a single message.
    EXPECT_EQ(host.view.messages.count("UpdateNotification"), 1);
    host.view.headers.waitForLast(host::Header{"2 Invites", false});

    // The last kind closes the second pass, so none can have been asked for after it.
    const auto passes = host.engine.requests.waitForCount(9, kRequestsPage);
    std::vector<std::string> asked;
    asked.reserve(passes.size());
    for (const host::EngineRequest& request : passes) {
        asked.push_back(request.xml.text("request-context"));
    }
    EXPECT_THAT(
        asked,
        ElementsAre("com.velto.galvoro.v1invitation.feedback.circle", "com.velto.galvoro.v1invitation.coown.project",
                    "com.velto.galvoro.v1invitation.coown.collection", "com.velto.hailvane.v1sharing.invite",
                    "com.velto.selm.v1sharing.invite", "com.velto.designlibrary.v1sharing.invite",
                    "com.velto.selm.designlibrary.v1sharing.invite", "com.velto.hailvane.v1sharing.invite",
                    "com.velto.selm.designlibrary.v1sharing.invite"));
    // The kind with open invitations goes on from its oldest stamp, as others may share that
    // millisecond. The kind that brought only an expired one goes on one millisecond earlier.
    EXPECT_EQ(passes[7].xml.text("timestamp"), std::to_string(oldest));
    EXPECT_EQ(passes[8].xml.text("timestamp"), std::to_string(oldest - 1));
    host.engine.waitUntilIdle();
    // The second pass meets the invitation at the oldest stamp again and must not send it to the
    // view twice.
    EXPECT_EQ(host.view.requests.count(), 2);
}

// An answer that the engine still owed an earlier session can come on the channel of the invitations before this
// session has asked for anything there, when a host has sent a page of its own meanwhile. If it says that a kind has
// no more, that kind must still be asked for.
TEST_F(Paging, AnEndOfAKindThatWasNotAskedForIsNotTaken) {
    // The session runs, but nothing has been asked for on the invitations' channel yet.
    start();
    // Error code 1 with a request context says that this kind has no more.
    host.engine.deliverRaw(
        "<notification-error><request-context>com.velto.selm.designlibrary.v1sharing.invite"
        "</request-context><error code=\"1\"/></notification-error>",
        kRequestsPage);
    openPanel();
    std::vector<std::string> asked;
    for (const host::EngineRequest& request : host.engine.requests.all(kRequestsPage)) {
        asked.push_back(request.xml.text("request-context"));
    }
    EXPECT_THAT(asked, testing::Contains("com.velto.selm.designlibrary.v1sharing.invite"));
}

using PagingAgainstTheClock = support::LinkedPanelTest;

TEST_F(PagingAgainstTheClock, AScrollSettlesForWhatItHasAfter45Seconds) {
    // Static, because the clock function below captures nothing, and atomic, because other threads
    // may read it while the test moves it on.
    static std::atomic<std::int64_t> now = host::ago(0s);
    platform::setClockForTesting([] { return now.load(); });
    host.engine.store(entries(30));
    openPanel();

    host.engine.hold();
    host.view.scroll();
    // One millisecond more than 45 seconds, passed while the reply is held. When the reply comes,
    // the scroll is too old to ask for more.
    now += 45001;
    host.engine.release();
    host.engine.waitUntilIdle();
    EXPECT_EQ(host.engine.requests.count(kHistoryPage), 1);
    // The first load shows ten entries. The one page of ten overlaps them by an entry and adds
    // nine, one short of a full scroll, and the time limit lets that do.
    EXPECT_EQ(host.view.timeline.waitForCount(19).size(), 19);  // the page began with the tenth entry
}

// What the user is shown of the engine's timeline, whoever signed in before and whatever it holds.
class Reach : public Paging {
public:
    using Paging::host;
    using Paging::openPanel;
    using Paging::scroll;
    using Paging::shown;
    using Paging::start;

    // Signs in and has the view load, without waiting for the engine.
    void signInAndLoad() {
        host.container.signIn();
        host.view.documentReady();
    }
};

struct ReachCase {
    const char* name;
    // A plain function pointer, so a scene can capture nothing and works through this reference.
    // That is why Reach makes the protected members of its base public.
    void (*play)(Reach& test);
    std::vector<std::string> shown;  // each once
};

class Reaching : public Reach, public testing::WithParamInterface<ReachCase> {};

TEST_P(Reaching, ShowsAllThatTheEngineHoldsForTheUserOnce) {
    GetParam().play(*this);
    host.settle();
    // Waits for the expected number but compares the whole list, so an extra or repeated id fails
    // too.
    EXPECT_THAT(shown(GetParam().shown.size()), UnorderedElementsAreArray(GetParam().shown));
}

// Must match the names and the number of the entries that the last scene stores.
std::vector<std::string> displayableIds() {
    std::vector<std::string> ids;
    for (int i = 0; i < 25; ++i) {
        ids.push_back("shown" + std::to_string(i));
    }
    return ids;
}

INSTANTIATE_TEST_SUITE_P(
    Paging, Reaching,
    testing::Values(
        ReachCase{"TheFirstLoadTakesWhatWasStampedSinceStartAndAheadOfTheClock",
                  [](Reach& test) {
                      test.start();
                      // Both entries and the invitation are stamped later than the start of the
                      // session, so a first request bounded by that moment would miss them.
                      test.host.engine.store({entry("since-start", host::ago(0ms) + 1),
                                              entry("ahead", host::ago(-10min)),
                                              invitation("invited-ahead", host::ago(-10min))});
                      test.openPanel();
                      test.host.view.requests.waitFor("invited-ahead");
                  },
                  {"since-start", "ahead"}},
        ReachCase{"AReplyForTheLastUserIsDroppedWheneverItComes",
                  [](Reach& test) {
                      host::Engine& engine = test.host.engine;
                      test.start();
                      engine.store({entry("first-paged", host::ago(2h)), entry("first-signalled", host::ago(1h))});
                      // Keeps the answers for the first user back until the second has signed in.
                      engine.hold();
                      test.signInAndLoad();
                      // Adds a fetch by id to the page requests, so that replies of both sorts are
                      // outstanding at sign-out.
                      engine.deliverRaw(host::signalDocument({entry("first-signalled")}),
                                        host::channel::kTimelineSignal);
                      test.host.container.signOut();
                      // With the store emptied, entries of the first user can come only from the
                      // held replies.
                      engine.clear();
                      engine.store(entry("second", host::ago(3h)));
                      test.signInAndLoad();
                      // The old replies now arrive in the second session, where they must be
                      // dropped without disturbing its own load.
                      engine.release();
                      engine.waitUntilIdle();
                  },
                  {"second"}},
        ReachCase{"EntriesThatTheViewCannotShowDoNotCount",
                  [](Reach& test) {
                      std::vector<Notification> stored;
                      // Twenty entries newer than the others that cannot be shown: the even ones
                      // have an avatar but no content, the odd ones are of a sort that the
                      // preference below switches off.
                      for (int i = 0; i < 20; ++i) {
                          const std::int64_t stamp = host::ago(1h) - i;
                          Notification empty = entry("empty" + std::to_string(i), stamp);
                          empty.payload = R"({"timeline": {"avatar": "a.png"}})";
                          stored.push_back(i % 2 == 0 ? empty : follower("off" + std::to_string(i), stamp));
                      }
                      for (int i = 0; i < 25; ++i) {
                          stored.push_back(entry("shown" + std::to_string(i), host::ago(2h) - i));
                      }
                      // Set before the panel opens, so that it already holds for the first page.
                      test.host.preferences.setShowSwitch("galvoro.general.showTimelineNotifications", false);
                      test.host.engine.store(stored);
                      test.openPanel();
                      // Pages are filled with entries that can be shown: 10, 10 and 5 make up the
                      // 25, although 20 others came first.
                      EXPECT_EQ(test.shown(10).size(), 10);
                      EXPECT_EQ(test.scroll(), 10);
                      EXPECT_EQ(test.scroll(), 5);
                      EXPECT_EQ(test.scroll(), 0);
                  },
                  displayableIds()}),
    [](const testing::TestParamInfo<ReachCase>& row) { return row.param.name; });

}  // namespace
