#include "host/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace host {
namespace {

using ::testing::ElementsAre;
using Ids = std::vector<std::string>;

// Keeps order and duplicates, so that comparing the ids also checks the sorting.
Ids idsOf(const std::vector<Notification>& notifications) {
    Ids ids;
    for (const Notification& notification : notifications) {
        ids.push_back(notification.id);
    }
    return ids;
}

TEST(NotificationStore, SelectsNewestFirstFromAnInclusiveBound) {
    NotificationStore store;
    store.put({.id = "old", .type = "t", .subType = "a", .timestamp = 900});
    store.put({.id = "tie1", .type = "t", .subType = "b", .timestamp = 1000});
    store.put({.id = "new", .type = "u", .subType = "a", .timestamp = 500});
    store.put({.id = "tie2", .type = "t", .subType = "a", .timestamp = 1000});
    // The same id again replaces the entry: "new" moves from 500 to 1001 and is listed once, at
    // the front.
    store.put({.id = "new", .type = "u", .subType = "a", .timestamp = 1001});

    // A bound of 0 leaves nothing out. Entries with equal timestamps keep the order in which they
    // were stored, tie1 before tie2.
    EXPECT_EQ(idsOf(store.page(0, 10)), (Ids{"new", "tie1", "tie2", "old"}));
    // The bound is the newest time allowed: 1000 drops "new" at 1001 and keeps both ties, and the
    // limit of 2 then cuts "old".
    EXPECT_EQ(idsOf(store.page(1000, 2)), (Ids{"tie1", "tie2"}));
    EXPECT_EQ(idsOf(store.page(899, 10)), Ids{});
    EXPECT_EQ(idsOf(store.ofKind(0, "t", "a")), (Ids{"tie2", "old"}));
    EXPECT_EQ(idsOf(store.ofKind(999, "t", "a")), Ids{"old"});
    // Ids come back in the order asked for, not newest first, and an unknown one is skipped.
    EXPECT_EQ(idsOf(store.byIds({"old", "unknown", "new"})), (Ids{"old", "new"}));
}

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        link.connect([](const MessageStruct*, FreeBufferFn*) { return "Success"; });
    }

    // The content goes into the body as it is, so callers must escape it themselves, as in
    // `a&amp;b` for the id `a&b`.
    void ask(const std::string& action, const std::string& content) {
        engine.answer(
            {.name = "vosk.notifications", .body = "<NEMessage action='" + action + "'>" + content + "</NEMessage>"});
    }

    ModuleLink link;
    Engine engine{link};
};

TEST_F(EngineTest, AnswersLaterAndInOrderWithDataOrTheNoMoreError) {
    engine.store({.id = "a&b", .type = "t", .subType = "s", .payload = "<app>1 &amp; 2</app>"});
    // Holds the replies back, so that the count of 0 below does not depend on timing.
    engine.hold();
    ask("GetDataByTime",
        "<timestamp>0</timestamp><notifications-count-limit>10</notifications-count-limit>"
        "<requestor-namespace>page</requestor-namespace>");
    ask("GetDataByTime",
        "<timestamp>0</timestamp><type>t</type><sub-type>other</sub-type>"
        "<request-context>tother</request-context><requestor-namespace>kind</requestor-namespace>");
    ask("GetDataByID",
        "<requestor-namespace>ids</requestor-namespace>"
        "<notification-ids><notification-id>a&amp;b</notification-id></notification-ids>");
    EXPECT_EQ(link.sent.count(), 0);

    engine.release();
    engine.waitUntilIdle();
    EXPECT_THAT(link.sent.each(&Message::name), ElementsAre("page", "kind", "ids"));
    // The payload's own `&amp;` survives the trip: it is still escaped after the reply has been
    // parsed once.
    EXPECT_EQ(link.sent.last("page").text("/notifications/notification/payload"), "<app>1 &amp; 2</app>");
    // No entry has the sub-type "other", so this request gets an error, with its request-context
    // handed back.
    EXPECT_EQ(link.sent.last("kind").text("/notification-error/error/@code"), "1");
    EXPECT_EQ(link.sent.last("kind").text("/notification-error/request-context"), "tother");
    EXPECT_EQ(link.sent.last("ids").text("/notifications/notification/notification-id"), "a&b");
}

TEST_F(EngineTest, SignalsEachObserverOnceWithWhatItObserves) {
    // Registering the same namespaces twice must not double the signals.
    for (int signIn = 0; signIn < 2; ++signIn) {
        ask("RegisterObservers",
            "<Observers><Observer><type>t</type><sub-type>a</sub-type></Observer></Observers>"
            "<observer-namespace>exact</observer-namespace>");
        ask("RegisterObservers",
            "<Observers><Observer><type>t</type></Observer></Observers>"
            "<observer-namespace>any</observer-namespace>");
    }
    engine.publish({{"1", "t", "a"}, {"2", "t", "b"}, {"3", "u", "a"}});
    // Matches neither observer, so it adds no message.
    engine.publish({.id = "4", .type = "u", .subType = "b"});
    engine.waitUntilIdle();

    // One message for each observer, although "any" has two matching entries in the batch.
    EXPECT_EQ(link.sent.count(), 2);
    EXPECT_EQ(link.sent.last("any").texts("//notification-id"), (Ids{"1", "2"}));
    EXPECT_EQ(link.sent.last("exact").texts("/notifications-signal/notification-signal[@type='t'][@sub-type='a']/*"),
              Ids{"1"});
}

}  // namespace
}  // namespace host
