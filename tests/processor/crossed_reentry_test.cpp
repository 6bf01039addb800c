// Two threads of the host may each call back in from inside a callback at the same time, and neither call may wait for
// the other, whatever the module was doing when it made the callbacks. Each row has two host threads meet inside two
// callbacks; a watchdog ends the process, naming the call, if a call back in has not returned in time.
#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>

#include "processor/processor_test.h"
#include "support/rendezvous.h"
#include "support/watchdog.h"

namespace processor_test {
namespace {

using namespace std::chrono_literals;
using ::testing::Combine;
using ::testing::ValuesIn;

// The bounds only tell a deadlock from a call that is merely under way, which on a crowded processor may take seconds:
// a deadlock never ends. How long a callback waits for the other to come, so that rows whose callbacks cannot meet
// still end; how long a call back in may take; and a provocation, which waits inside its callback.
constexpr auto kMeetLimit = 20s;
constexpr auto kCallBound = 30s;
constexpr auto kProvokeBound = kMeetLimit + kCallBound + 10s;

constexpr const char* kInvitation = "i1";
constexpr const char* kFollower = "ada";

class CrossedReEntry;

// Where a callback comes from: the thread that provoked it; a thread of the module's; or, for a message that the module
// does not wait for, whichever thread is sending to its receiver at the time, the module's own sender among them.
enum class From { Provoker, ModuleThread, AnySender };

// A callback of the module and what makes the module send it. The provocation runs on a thread of the host's own.
struct Callback {
    const char* name;
    const char* message;
    const char* bodyHolds;
    std::string (CrossedReEntry::*provoke)();
    From from = From::Provoker;
};

struct Crossing {
    Callback first;
    Callback second;
};

// What each of the two callbacks calls back in with.
struct Answers {
    const char* name;
    std::string (CrossedReEntry::*first)();
    std::string (CrossedReEntry::*second)();
};

void PrintTo(const Crossing& crossing, std::ostream* out) {
    *out << crossing.first.name << " x " << crossing.second.name;
}

void PrintTo(const Answers& answers, std::ostream* out) {
    *out << answers.name;
}

class CrossedReEntry : public ProcessorTest, public ::testing::WithParamInterface<std::tuple<Crossing, Answers>> {
public:
    std::string signOutHalfway() { return host.send("SigningOut"); }
    std::string reportState() { return host.view.reportState(kInvitation, "NEW"); }
    std::string publishEntry() {
        host.engine.publish(entry("fresh"));
        return {};
    }
    std::string publishFollower() {
        host.engine.publish(follower("ada-2"));
        return {};
    }
    std::string scroll() { return host.view.scroll(); }
    std::string clickFollower() { return host.view.click(kFollower, 0); }
    std::string reload() {
        host.view.init(/*bReloadData=*/true);
        return host.view.documentReady();
    }

    std::string signIn() { return host.container.signIn(); }
    std::string signOut() { return host.send("SignedOut"); }
    std::string changeState() { return host.view.reportState(kInvitation, "VIEWED"); }
    std::string click() { return host.view.click(kFollower, 0); }

protected:
    struct Side {
        Callback callback;
        std::string (CrossedReEntry::*answer)() = nullptr;
        std::atomic<std::thread::id> provoker;
        std::atomic<bool> bFired = false;
        std::atomic<bool> bMet = false;
        std::atomic<bool> bDone = false;
    };

    void SetUp() override {
        const auto& [crossing, answers] = GetParam();
        m_sides[0].callback = crossing.first;
        m_sides[0].answer = answers.first;
        m_sides[1].callback = crossing.second;
        m_sides[1].answer = answers.second;
        openPanel();
        publish({invitation(kInvitation), follower(kFollower)});
    }

    std::string describe(const Side& side) const {
        return std::string(side.callback.message) + " (" + side.callback.name + ")";
    }

    bool isMet(const Side& side, const Side& other, const host::Message& message) const {
        if (message.body.find(side.callback.bodyHolds) == std::string::npos) {
            return false;
        }
        const std::thread::id self = std::this_thread::get_id();
        if (side.callback.from == From::Provoker) {
            return self == side.provoker.load();
        }
        return self != m_testThread && self != other.provoker.load();
    }

    // Each callback, once, waits for the other, and then calls back in. Nothing of the test's is held meanwhile.
    void hookBothCallbacks() {
        std::set<std::string> names;
        for (const Side& side : m_sides) {
            names.insert(side.callback.message);
        }
        for (const std::string& name : names) {
            host.setHook(name, [this, name](const host::Message& message) -> std::optional<std::string> {
                for (size_t index = 0; index < m_sides.size(); ++index) {
                    Side& side = m_sides[index];
                    if (side.callback.message == name && isMet(side, m_sides[1 - index], message) &&
                        !side.bFired.exchange(true)) {
                        side.bMet = m_meeting.arrive(kMeetLimit);
                        const std::string call = "the call back in from inside " + describe(side);
                        m_watchdog.call(call, kCallBound, [&] { return (this->*side.answer)(); });
                        side.bDone = true;
                        break;
                    }
                }
                return std::nullopt;
            });
        }
    }

    void provoke(Side& side) {
        side.provoker = std::this_thread::get_id();
        const std::string call = "what makes the module send " + describe(side);
        m_watchdog.call(call, kProvokeBound, [&] { return (this->*side.callback.provoke)(); });
    }

    void removeHooks() {
        for (const Side& side : m_sides) {
            host.removeHook(side.callback.message);
        }
    }

    support::Watchdog m_watchdog;
    support::Rendezvous m_meeting;
    std::array<Side, 2> m_sides;
    const std::thread::id m_testThread = std::this_thread::get_id();
};

const Callback kPreference{"Preference", "GetValue", host::Preferences::kHome, &CrossedReEntry::signOutHalfway};
const Callback kDock{"Dock", "UpdateDock", "", &CrossedReEntry::reportState, From::AnySender};
const Callback kHeader{"Header", "ShowHeaderBar", "", &CrossedReEntry::reportState, From::AnySender};
const Callback kTimelineEntry{"TimelineEntry", "FreshTimelineNotification", "", &CrossedReEntry::publishEntry,
                              From::ModuleThread};
const Callback kPage{"Page", "vosk.notifications", "GetDataByTime", &CrossedReEntry::scroll, From::AnySender};
const Callback kShowSwitch{"ShowSwitch", "GetValue", host::Preferences::kShowSwitches, &CrossedReEntry::publishFollower,
                           From::ModuleThread};
const Callback kAnalytics{"Analytics", "vosk.analytics.wex.sendEvent", "", &CrossedReEntry::clickFollower,
                          From::AnySender};
const Callback kLoginJump{"LoginJump", "OpenKyrJumpURL", "", &CrossedReEntry::clickFollower};
const Callback kLoad{"Load", "GetLocaleForApplet", "", &CrossedReEntry::reload};
const Callback kToast{"Toast", "ShowTrayNotification", "", &CrossedReEntry::publishFollower, From::ModuleThread};

// The preferences' lock, the life-cycle lock, the notifications' lock and the toasts' lock, each against the others.
const Crossing kCrossings[] = {
    {kPreference, kDock},      {kPreference, kHeader},     {kPreference, kTimelineEntry},
    {kPreference, kPage},      {kPreference, kShowSwitch}, {kPreference, kAnalytics},
    {kPreference, kLoginJump}, {kPreference, kToast},      {kLoad, kDock},
    {kLoad, kPreference},      {kLoad, kTimelineEntry},    {kToast, kDock},
};

const Answers kAnswers[] = {
    {"ChangeStateAndSignIn", &CrossedReEntry::changeState, &CrossedReEntry::signIn},
    {"ClickAndSignOut", &CrossedReEntry::click, &CrossedReEntry::signOut},
    {"SignOutAndChangeState", &CrossedReEntry::signOut, &CrossedReEntry::changeState},
};

TEST_P(CrossedReEntry, NeitherCallWaitsForTheOtherAndTheNextSessionAndFinalizeStillWork) {
    hookBothCallbacks();
    // The second starts once the first waits inside its callback, so that it cannot be held up before it gets to its
    // own by what the first holds.
    std::thread first([this] { provoke(m_sides[0]); });
    (void)support::eventually([&] { return m_sides[0].bFired.load(); }, kMeetLimit);
    std::thread second([this] { provoke(m_sides[1]); });
    first.join();
    second.join();

    for (const Side& side : m_sides) {
        ASSERT_TRUE(support::eventually([&] { return side.bDone.load(); },
                                        std::chrono::duration_cast<std::chrono::seconds>(kProvokeBound)))
            << "the module never sent " << describe(side);
    }
    EXPECT_TRUE(m_sides[0].bMet && m_sides[1].bMet) << "the two callbacks did not meet";

    removeHooks();
    expectASessionAndAStopStillWork(m_watchdog, "after the crossing");
}

INSTANTIATE_TEST_SUITE_P(EachCrossingAndAnswers, CrossedReEntry, Combine(ValuesIn(kCrossings), ValuesIn(kAnswers)),
                         [](const auto& row) {
                             const Crossing& crossing = std::get<0>(row.param);
                             return std::string(crossing.first.name) + "_" + crossing.second.name + "_" +
                                    std::get<1>(row.param).name;
                         });

// The module's first calls to the host come while it is still setting itself up.
struct EarlyCall {
    const char* message;
    bool bFromAnotherThread;
};

void PrintTo(const EarlyCall& call, std::ostream* out) {
    *out << call.message << (call.bFromAnotherThread ? " from another thread" : "");
}

class CallBackDuringInitialize : public ProcessorTest, public ::testing::WithParamInterface<EarlyCall> {
protected:
    support::Watchdog m_watchdog;
    std::atomic<bool> m_bFired = false;
    std::atomic<bool> m_bAnswered = false;
    std::string m_reply;
};

TEST_P(CallBackDuringInitialize, IsAnsweredAndTheSessionThenWorks) {
    const EarlyCall early = GetParam();
    host.setHook(early.message, [this, early](const host::Message&) -> std::optional<std::string> {
        if (m_bFired.exchange(true)) {
            return std::nullopt;
        }
        const std::string call = std::string("SignInComplete, sent from ") +
                                 (early.bFromAnotherThread ? "another thread" : "the same thread") + " during " +
                                 early.message;
        m_reply = m_watchdog.call(call, kCallBound, [&] {
            if (!early.bFromAnotherThread) {
                return host.container.signIn();
            }
            return std::async(std::launch::async, [this] { return host.container.signIn(); }).get();
        });
        m_bAnswered = true;
        return std::nullopt;
    });
    m_watchdog.call("initialize", kSessionBound, [&] {
        start();
        return 0;
    });
    EXPECT_TRUE(m_bAnswered);
    EXPECT_EQ(m_reply, "") << "answered as a message that comes before initialize";
    host.removeHook(early.message);

    expectASessionAndAStopStillWork(m_watchdog, "after initialize");
}

const EarlyCall kEarlyCalls[] = {
    {"GetLocalConfigXmlPath", false},
    {"GetLocalConfigXmlPath", true},
    {"LocalizeData", false},
    {"LocalizeData", true},
};

INSTANTIATE_TEST_SUITE_P(EachEarlyCall, CallBackDuringInitialize, ValuesIn(kEarlyCalls), [](const auto& row) {
    return std::string(row.param.message) + (row.param.bFromAnotherThread ? "_FromAnotherThread" : "_OnItsThread");
});

}  // namespace
}  // namespace processor_test
