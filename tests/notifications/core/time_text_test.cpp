/*
 * Checks the wording of an entry's age and the messages that keep it current in the view. The
 * first test calls the text function directly with a fixed present. The second replaces the clock,
 * delivers entries while the panel loads, and then moves the local or the server's time to see
 * which entries are sent again.
 */
#include "notifications/core/time_text.h"

#include <atomic>
#include <chrono>
#include <limits>

#include "context/global_context.h"
#include "context/view_message.h"
#include "notifications/core/notifications_manager.h"
#include "platform/clock.h"
#include "support/linked_panel_test.h"
#include "support/samples.h"

namespace RoriZazurOZ {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr std::int64_t kNow = 1'700'000'000'000;
constexpr std::int64_t kMinute = 60'000;

using TimeText = support::LinkedPanelTest;

// Ages round down, so one millisecond short of two hours is still "1 hr ago". A negative age is a
// timestamp ahead of the clock: less than five seconds gives no text, and from five seconds on it
// reads as one minute.
TEST_F(TimeText, ChangesAtTheEdgesOfItsBands) {
    start();
    const struct {
        std::chrono::milliseconds age;
        const char* text;
    } cases[] = {
        {-48h, "1 min ago"}, {-5s, "1 min ago"},        {-5s + 1ms, ""},      {-1ms, ""},
        {0ms, "1 min ago"},  {2min - 1ms, "1 min ago"}, {2min, "2 mins ago"}, {1h - 1ms, "59 mins ago"},
        {1h, "1 hr ago"},    {2h - 1ms, "1 hr ago"},    {2h, "2 hrs ago"},    {24h - 1ms, "23 hrs ago"},
        {24h, "1 day ago"},  {48h - 1ms, "1 day ago"},  {48h, "2 days ago"},
    };
    for (const auto& [age, text] : cases) {
        EXPECT_EQ(relativeTimeText(kNow - age.count(), kNow), text) << age.count();
    }
    // Plain subtraction would overflow here. The result is that of a timestamp of zero:
    // 1,700,000,000,000 / 86,400,000 is 19675 whole days.
    EXPECT_EQ(relativeTimeText(std::numeric_limits<std::int64_t>::min(), kNow), "19675 days ago");
}

TEST_F(TimeText, IsSentAgainOnlyWhereItChangedByTheServersClock) {
    // Static, so that the lambda can read it without a capture, and atomic, because the
    // time-string thread may read the clock while the test moves it.
    static std::atomic<std::int64_t> now = kNow;
    platform::setClockForTesting([] { return now.load(); });
    // The load asks for the timeline before it starts the time-string thread, whose first pass then has work to do.
    host.setHook("vosk.notifications", [this](const host::Message& request) {
        if (request.text("requestor-namespace") == host::channel::kTimelinePage) {
            // Unhooked at once, so that a later timeline request cannot deliver the entries again
            // or move the clock a second time.
            host.removeHook("vosk.notifications");
            host.engine.deliver(
                {samples::entry("<a&b>", kNow - 5 * kMinute), samples::entry("old", kNow - 90 * kMinute)},
                host::channel::kTimelinePage);
            now += 10 * kMinute;
        }
        return std::nullopt;
    });
    openPanel();
    const host::ViewItem young = host.view.timeline.waitFor();
    EXPECT_EQ(young.timeString, "5 mins ago");

    // Stands in for the thread's later passes, which are a minute apart.
    const auto refresh = [] {
        ViewMessage message("UpdateTimestamp");
        const bool changed =
            GlobalContext::GetInstance()->m_notificationsManager->updateTimeStringOfAllNotifications(message);
        if (changed) {
            message.send();
        }
        return changed;
    };
    const auto update = [this](std::size_t number) {
        return host.view.messages.waitForCount(number, "UpdateTimestamp").back().texts("Notifications/Notification/*");
    };
    // Waiting for the thread's own message comes first, or the refresh below could find the change
    // itself. The young entry went from 5 to 15 minutes; the old one went from 90 to 100, still "1
    // hr ago", and is left out.
    EXPECT_THAT(update(1), ElementsAre(young.id, "15 mins ago"));
    EXPECT_FALSE(refresh());

    // Only the server's time moves. The young entry is now 15 + 25 = 40 minutes old and the old
    // one 100 + 25 = 125, which crosses into "2 hrs ago".
    host.engine.sendServerTime(now + 25 * kMinute);
    refresh();
    EXPECT_THAT(update(2), ElementsAre(young.id, "40 mins ago", "old", "2 hrs ago"));

    now += kMinute;
    refresh();
    EXPECT_THAT(update(3), ElementsAre(young.id, "41 mins ago"));
}

}  // namespace
}  // namespace RoriZazurOZ
