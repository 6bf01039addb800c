#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/eventually.h"
#include "support/panel_test.h"
#include "support/samples.h"
#include "support/watchdog.h"

namespace processor_test {

using namespace samples;

inline constexpr const char* kSuccess = "Success";
inline constexpr const char* kFailure = "Failure";

// The names of the journal's messages that are among `wanted`, in order of arrival, once there are at least `count`.
// Messages to different receivers may arrive in any order.
inline std::vector<std::string> among(const host::Journal<host::Message>& journal,
                                      std::initializer_list<std::string_view> wanted, size_t count = 0) {
    std::vector<std::string> names;
    for (const host::Message& message : journal.waitForCount(count, [&](const host::Message& message) {
             return std::ranges::find(wanted, message.name) != wanted.end();
         })) {
        names.push_back(message.name);
    }
    return names;
}

// How long a whole sign-in or `finalize` may take before a watchdog takes it for a deadlock.
inline constexpr std::chrono::milliseconds kSessionBound{30000};

class ProcessorTest : public support::PanelTest {
protected:
    // With `bHttps`, the web service serves https as well, as the thumbnails' look-ups need.
    explicit ProcessorTest(bool bHttps = false) {
        if (bHttps) {
            serveHttps();
        }
        m_hostThreads = support::threadCount();
    }

    size_t loads() const { return host.view.messages.count("InitLocale"); }

    // The folder that the latest load made.
    std::string downloadFolder() const {
        const std::string prefix = "Creating download folder : ";
        return host.log.last(prefix).text.substr(prefix.size());
    }

    // The system may list a joined thread for a moment longer.
    bool moduleThreadsEnd() const {
        return support::eventually([&] { return support::threadCount() == m_hostThreads; });
    }

    // After the host has been at the module from several threads: a sign-in still shows a delivered entry, and
    // `finalize` leaves no thread of the module. A deadlock there ends the process through `watchdog`.
    void expectASessionAndAStopStillWork(support::Watchdog& watchdog, const std::string& after) {
        watchdog.call("the sign-in " + after, kSessionBound, [&] {
            host.openPanel();
            host.engine.publish(samples::entry("after"));
            return host.view.timeline.waitFor("after");
        });
        EXPECT_TRUE(watchdog.call("finalize", kSessionBound, [&] { return host.stop(); }));
        watchdog.end();
        EXPECT_TRUE(moduleThreadsEnd());
    }

public:
    // For a row that needs a sign-in of its own, or a view that asks for a reload of an open panel, before the view
    // reports its document ready.
    void signIn() { host.container.signIn(); }
    void initForAReload() { host.view.init(/*bReloadData=*/true); }
    void readyTheDocument() { host.view.documentReady(); }

    // What makes each of the module's threads call the host: the worker, the job pool, the invitation poll and, with
    // an aged page, the time strings. The last two sign in and load on the calling thread.
    void publishEntry() { host.engine.publish(samples::entry("fresh")); }
    void publishAssetComment() { host.engine.publish(samples::assetComment("c1")); }
    void openByHand() {
        host.container.signIn();
        host.view.documentReady();
    }
    void openByHandWithAnAgedPage() {
        ageTheFirstPage();
        openByHand();
    }
    // For a test that needs the time strings' callback on their own thread: the thread may find the first change at
    // its first look, while the load still sends, and leave its message to the thread that sends the load's. The clock
    // moves on once more after the load, so that the thread has a change to send at its next look too.
    void openByHandWithAPageThatAgesTwice() {
        openByHandWithAnAgedPage();
        moveTheServerClockBy(std::chrono::days(6));
    }
    // Inside an "UpdateTimestamp" that a thread of the host sends in place of the time-string thread, for the same
    // tests: the clock moves on again, so that the thread has a change to send at its next look.
    void ageAgainInsideAHostThread() {
        if (host::ModuleLink::isCallingIn()) {
            moveTheServerClockBy(std::chrono::days(6 + 3 * ++m_laterAgings));
        }
    }

    // What makes the courier and the sender call the host, provoked on the thread in m_provoker. For the sender the
    // invitation must be on the list.
    void reload() {
        host.view.init(/*bReloadData=*/true);
        host.view.documentReady();
    }
    // A second reload comes from another thread of the host while the first one loads: it is left to the first,
    // which has done its share by then, and so to the courier. Hooks "GetLocaleForApplet".
    void reloadWhileAnotherReloads() {
        host.setHook("GetLocaleForApplet", [this](const host::Message&) -> std::optional<std::string> {
            reloadOnceMoreInside();
            return std::nullopt;
        });
        reload();
    }
    // Inside the first reload's "GetLocaleForApplet".
    void reloadOnceMoreInside() {
        if (std::this_thread::get_id() == m_provoker.load() && !m_bHeld.exchange(true)) {
            std::thread([this] { reload(); }).join();
        }
    }
    // While a thread of the host is inside the view's callback for a header, another changes an invitation's state
    // many times over, and each change queues a header behind it: the first sends its share of them once it is back,
    // and the sender the rest. Hooks "ShowHeaderBar".
    void leaveHeadersToTheSender() {
        host.setHook("ShowHeaderBar", [this](const host::Message&) -> std::optional<std::string> {
            changeTheInvitationInside();
            return std::nullopt;
        });
        reportTheInvitationViewed();
    }
    void reportTheInvitationViewed() { host.view.reportState(kInvitation, "VIEWED"); }
    // Inside the first "ShowHeaderBar".
    void changeTheInvitationInside() {
        constexpr int kChanges = 200;
        if (std::this_thread::get_id() == m_provoker.load() && !m_bHeld.exchange(true)) {
            std::thread([this] {
                for (int change = 0; change < kChanges; ++change) {
                    host.view.reportState(kInvitation, change % 2 == 0 ? "NEW" : "VIEWED");
                }
            }).join();
        }
    }
    void publishAnInvitation() { publish({samples::invitation(kInvitation)}); }

    static constexpr const char* kInvitation = "i1";

    // The load's request for the first page gets an entry at once, and then the server's clock moves on, so that the
    // time-string thread has a text to change when it first looks. Hooks "vosk.notifications".
    void ageTheFirstPage() {
        host.setHook("vosk.notifications", [this](const host::Message& message) -> std::optional<std::string> {
            if (message.body.find(host::channel::kTimelinePage) != std::string::npos &&
                !m_bFirstPageAged.exchange(true)) {
                host.engine.deliver({samples::entry("aged")}, host::channel::kTimelinePage);
                moveTheServerClockBy(std::chrono::days(3));
            }
            return std::nullopt;
        });
    }
    void moveTheServerClockBy(std::chrono::days days) {
        const auto later = std::chrono::system_clock::now() + days;
        host.engine.sendServerTime(
            std::chrono::duration_cast<std::chrono::milliseconds>(later.time_since_epoch()).count());
    }

protected:
    size_t m_hostThreads = 0;
    std::atomic<bool> m_bFirstPageAged = false;
    std::atomic<int> m_laterAgings = 0;
    std::atomic<std::thread::id> m_provoker;
    std::atomic<bool> m_bHeld = false;
};

// One of the module's threads, the first callback by which it reaches the host (one whose body holds `bodyHolds`, on
// the thread itself and not inside a call of the host's), and what makes the module send it once the panel is open, if
// the row opens it first, and `prepare` has run. `provoke` runs on a thread of its own, whose id is in m_provoker.
// `inside` also runs in that callback, on every thread, for a provocation that needs it.
struct InnerThread {
    const char* name;
    const char* message;
    const char* bodyHolds;
    void (ProcessorTest::*provoke)();
    bool bOpensFirst;
    void (ProcessorTest::*inside)() = nullptr;
    void (ProcessorTest::*prepare)() = nullptr;
};

inline void PrintTo(const InnerThread& row, std::ostream* out) {
    *out << row.name;
}

// Each thread of the module that calls the host, for the tables of tests that act inside its first callback.
inline constexpr InnerThread kInnerThreads[] = {
    {"Worker", "FreshTimelineNotification", "", &ProcessorTest::publishEntry, true},
    {"JobPool", "GetUserProfileXml", "", &ProcessorTest::publishAssetComment, true},
    {"Polling", "vosk.notifications", host::channel::kRequestsPage, &ProcessorTest::openByHand, false},
    {"TimeStrings", "UpdateTimestamp", "", &ProcessorTest::openByHandWithAPageThatAgesTwice, false,
     &ProcessorTest::ageAgainInsideAHostThread},
    {"Courier", "GetLocaleForApplet", "", &ProcessorTest::reload, true, &ProcessorTest::reloadOnceMoreInside},
    {"Sender", "ShowHeaderBar", "", &ProcessorTest::reportTheInvitationViewed, true,
     &ProcessorTest::changeTheInvitationInside, &ProcessorTest::publishAnInvitation},
};

}  // namespace processor_test
