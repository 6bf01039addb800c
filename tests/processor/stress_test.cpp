// A host that sends every kind of message from several threads at once and answers about one call of the module in
// twelve, a line of its log too, by calling back in with another, at random. Nothing may abort, hang or race, and a
// sign-in afterwards works. The same host may instead end the process at a random moment of the run, inside a callback
// or inside a line of the log, whichever thread comes to it first, while its other threads go on sending: the process
// must then end cleanly.
//
// It runs for three seconds, or for HOME_PANEL_STRESS_SECONDS. It prints its seed, and HOME_PANEL_STRESS_SEED replays
// the choices that each thread made.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "processor/process_ending.h"
#include "processor/processor_test.h"
#include "support/watchdog.h"

namespace processor_test {
namespace {

using namespace std::chrono_literals;
namespace channel = host::channel;
using Random = std::mt19937_64;

constexpr int kSenders = 4;
constexpr int kCallBackShare = 12;  // one call of the module in this many is answered by calling back in
constexpr long kMovesPerSender = 200000;
constexpr long kMovesBetweenClears = 500;
// The bounds only tell a hang from a call that is merely slow, which on a crowded processor may take seconds: a hang
// never ends.
constexpr auto kCallBound = 30s;

const char* const kIds[] = {"s1", "s2", "i1", "i2", "ada", "u1"};

// The number that the variable holds, if it holds one.
std::optional<uint64_t> fromEnvironment(const char* name) {
    const char* const text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    return std::strtoull(text, nullptr, 10);
}

template <typename T, size_t size>
const T& anyOf(Random& random, const T (&choices)[size]) {
    return choices[random() % size];
}

host::Notification anyNotification(Random& random) {
    const std::string id = anyOf(random, kIds);
    switch (random() % 4) {
        case 0:
            return entryWithToast(id);
        case 1:
            return follower(id);
        case 2:
            return invitation(id);
        default:
            return appUpdate(id, "ctx-" + id);
    }
}

// One move of the host: a message to the module, in the name of the party that sends it.
struct Move {
    const char* name;
    std::function<std::string(host::Host&, Random&)> make;
};

// Never destroyed: the host's threads may still be making moves as the process ends.
const std::vector<Move>& moves() {
    using host::Host;
    static const std::vector<Move>* const kMoves = new std::vector<Move>{
        // The view.
        {"Init", [](Host& host, Random& random) { return host.view.init(random() % 2 == 0); }},
        {"onDocumentReady", [](Host& host, Random&) { return host.view.documentReady(); }},
        {"OnUIQuit", [](Host& host, Random&) { return host.view.quit(); }},
        {"OnLoadEnd", [](Host& host, Random&) { return host.view.send("OnLoadEnd"); }},
        {"OnRenderProcessTerminated", [](Host& host, Random&) { return host.view.send("OnRenderProcessTerminated"); }},
        {"ShowView", [](Host& host, Random&) { return host.view.send("ShowView"); }},
        {"getHistoricalNotifications", [](Host& host, Random&) { return host.view.scroll(); }},
        {"ShowUpdatesAndRequestsView", [](Host& host, Random& random) { return host.view.showRequests(random() % 2); }},
        {"guideClickedFromUI", [](Host& host, Random&) { return host.view.clickGuideStep("AppsPanel_UI"); }},
        {"skipGuideClicked", [](Host& host, Random&) { return host.view.skipGuideStep("FilesPanel_UI"); }},
        {"UpdatePanelsVisitedStatus", [](Host& host, Random&) { return host.view.visitPanel("FilesPanel_BL"); }},
        {"timelineViewAction",
         [](Host& host, Random& random) { return host.view.click(anyOf(random, kIds), int(random() % 4)); }},
        {"updateRequestViewAction",
         [](Host& host, Random& random) { return host.view.clickRequest(anyOf(random, kIds), int(random() % 2)); }},
        {"ChangeNotificationState",
         [](Host& host, Random& random) {
             const char* const states[] = {"NEW", "VIEWED", "INPROGRESS", "COMPLETE"};
             return host.view.reportState(anyOf(random, kIds), anyOf(random, states));
         }},
        {"ErrorAcceptReject",
         [](Host& host, Random& random) { return host.view.reportFailure(anyOf(random, kIds), 404); }},
        {"ActivityFeedEmptyViewAction",
         [](Host& host, Random&) { return host.view.send("ActivityFeedEmptyViewAction"); }},
        {"UpdateAllClicked", [](Host& host, Random&) { return host.view.send("UpdateAllClicked"); }},
        {"UpdateAllNewAppClicked", [](Host& host, Random&) { return host.view.send("UpdateAllNewAppClicked"); }},
        {"DebugMessageHandler", [](Host& host, Random&) { return host.view.send("DebugMessageHandler"); }},
        // The tray.
        {"a click on a toast",
         [](Host& host, Random& random) {
             const std::vector<host::Toast> toasts = host.tray.toasts.all();
             return toasts.empty() ? std::string() : host.tray.click(toasts[random() % toasts.size()]);
         }},
        // The container.
        {"SignInComplete", [](Host& host, Random&) { return host.container.signIn(); }},
        {"SigningOut", [](Host& host, Random&) { return host.send("SigningOut"); }},
        {"SignedOut", [](Host& host, Random&) { return host.send("SignedOut"); }},
        {"ShuttingDown", [](Host& host, Random&) { return host.send("ShuttingDown"); }},
        {"PYX_NETWORK_ERROR", [](Host& host, Random&) { return host.send("PYX_NETWORK_ERROR"); }},
        {"PYX_NETWORK_ERROR_RETRY", [](Host& host, Random&) { return host.send("PYX_NETWORK_ERROR_RETRY"); }},
        {"UserContextData", [](Host& host, Random&) { return host.container.sendUserContext({}); }},
        {"UpdateCloudList", [](Host& host, Random&) { return host.container.sendClouds({}); }},
        {"ProcessCommandLine",
         [](Host& host, Random&) {
             return host.send("ProcessCommandLine", "<line><waitForRegistration>true</waitForRegistration></line>");
         }},
        {"GetTabDisplayName", [](Host& host, Random&) { return host.send("GetTabDisplayName"); }},
        {"GetMenuList", [](Host& host, Random&) { return host.send("GetMenuList"); }},
        {"ContainerMenuItemClicked",
         [](Host& host, Random&) {
             return host.send("ContainerMenuItemClicked", "<data><context>ViewUR</context></data>");
         }},
        {"tidemillLaunched", [](Host& host, Random&) { return host.send("tidemillLaunched"); }},
        {"tidemillTerminated", [](Host& host, Random&) { return host.send("tidemillTerminated"); }},
        {"proxyCredentialsUpdated", [](Host& host, Random&) { return host.send("proxyCredentialsUpdated"); }},
        {"HandleMessagesFromAppsPanel",
         [](Host& host, Random&) {
             return host.send("HandleMessagesFromAppsPanel",
                              "<propertyChange><propertyID>UpdatesRequestDone</propertyID><data>"
                              "<updatesAvailableRequest count=\"1\"/></data></propertyChange>");
         }},
        // The notification engine: signals and answers from its own thread, pages and documents from this one.
        {"a signal of new notifications",
         [](Host& host, Random& random) {
             host.engine.publish(anyNotification(random));
             return std::string();
         }},
        {"a timeline document",
         [](Host& host, Random& random) { return host.engine.deliver({anyNotification(random)}); }},
        {"a page of the timeline",
         [](Host& host, Random& random) {
             return host.engine.deliver({entry(anyOf(random, kIds))}, channel::kTimelinePage);
         }},
        {"a page of history",
         [](Host& host, Random& random) {
             return host.engine.deliver({entry(anyOf(random, kIds))}, channel::kHistoryPage);
         }},
        {"a page of invitations",
         [](Host& host, Random& random) {
             return host.engine.deliver({invitation(anyOf(random, kIds))}, channel::kRequestsPage);
         }},
        {"an unreadable document", [](Host& host, Random&) { return host.engine.deliverRaw("<NEMessage><data"); }},
        {"the server's time",
         [](Host& host, Random&) {
             const auto now = std::chrono::system_clock::now().time_since_epoch();
             return host.engine.sendServerTime(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
         }},
    };
    return *kMoves;
}

class Stress : public ProcessorTest {
protected:
    // Sends moves until the time is up. A move that calls back in from inside a callback makes no further moves there.
    void play(Random& random, const std::string& where) {
        const Move& move = moves()[random() % moves().size()];
        m_watchdog.call(std::string(move.name) + where, kCallBound, [&] { return move.make(host, random); });
    }

    void sendUntil(int sender, std::chrono::steady_clock::time_point deadline) {
        Random random(m_seed + sender);
        for (long count = 0; count < kMovesPerSender && std::chrono::steady_clock::now() < deadline; ++count) {
            play(random, ", sent by host thread " + std::to_string(sender));
            if (sender == 0 && count % kMovesBetweenClears == 0) {
                host.clearRecords();  // the journals would grow for as long as the run lasts
            }
        }
    }

    // Each thread that the module calls from draws from its own sequence.
    void callBackAtRandom() {
        host.setHookForAll([this](const host::Message& message) -> std::optional<std::string> {
            endHereIfDue(Inside::ACallback);
            callBackInside(message.name);
            return std::nullopt;
        });
        host.setLogHook([this](const host::LogLine&) {
            endHereIfDue(Inside::TheLog);
            callBackInside("a line of the log");
        });
    }

    void callBackInside(const std::string& what) {
        thread_local Random random(m_seed ^ (0x9e3779b97f4a7c15ULL * ++m_callingThreads));
        thread_local bool bInside = false;
        // Counted before it looks whether the run goes on, so that the end of the run can wait for every move that may
        // still be made from inside a callback.
        ++m_callbacksInside;
        if (bInside || !m_bPlaying || random() % kCallBackShare != 0) {
            --m_callbacksInside;
            return;
        }
        bInside = true;
        play(random, ", sent from inside " + what);
        bInside = false;
        --m_callbacksInside;
    }

    enum class Inside { ACallback, TheLog };

    // The moment, and where the process ends once it has come: for a run that ends the process.
    void endAtRandom() {
        Random random(m_seed ^ 0x5bd1e995ULL);
        const auto length = std::chrono::duration_cast<std::chrono::milliseconds>(m_length);
        m_endAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(random() % length.count());
        m_endInside = random() % 2 == 0 ? Inside::ACallback : Inside::TheLog;
        std::cout << "The process ends after " << (m_endAt - std::chrono::steady_clock::now()) / 1ms << " ms inside "
                  << (m_endInside == Inside::ACallback ? "a callback" : "the log") << std::endl;
        m_bEnding = true;
    }

    void endHereIfDue(Inside inside) {
        if (m_bEnding && inside == m_endInside && std::chrono::steady_clock::now() >= m_endAt &&
            !m_bEnded.exchange(true)) {
            ending::exitHere(host);
        }
    }

    const uint64_t m_seed = fromEnvironment("HOME_PANEL_STRESS_SEED").value_or(std::random_device()());
    const std::chrono::seconds m_length{fromEnvironment("HOME_PANEL_STRESS_SECONDS").value_or(3)};
    support::Watchdog m_watchdog;
    std::atomic<bool> m_bPlaying = false;
    std::atomic<uint64_t> m_callingThreads = 0;
    std::atomic<int> m_callbacksInside = 0;
    // Set before m_bEnding, for a run that ends the process.
    std::chrono::steady_clock::time_point m_endAt;
    Inside m_endInside = Inside::ACallback;
    std::atomic<bool> m_bEnding = false;
    std::atomic<bool> m_bEnded = false;
};

TEST_F(Stress, RandomMessagesAndCallsBackInNeitherAbortNorHangAndASignInStillWorks) {
    std::cout << "HOME_PANEL_STRESS_SEED=" << m_seed << " HOME_PANEL_STRESS_SECONDS=" << m_length.count() << std::endl;
    RecordProperty("seed", std::to_string(m_seed));
    openPanel();
    publish({entryWithToast("s1"), invitation("i1"), follower("ada"), appUpdate("u1", "ctx-u1")});

    callBackAtRandom();
    m_bPlaying = true;
    const auto deadline = std::chrono::steady_clock::now() + m_length;
    std::vector<std::thread> senders;
    for (int sender = 0; sender < kSenders; ++sender) {
        senders.emplace_back([this, sender, deadline] { sendUntil(sender, deadline); });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    m_bPlaying = false;
    // A sign-out or a quit of the view from inside a callback that is still under way would end the session after.
    ASSERT_TRUE(support::eventually([&] { return m_callbacksInside == 0; }));
    host.setHookForAll({});

    expectASessionAndAStopStillWork(m_watchdog, "after the run");
}

// In a process of its own, whose end must come with status 0: a memory error, an abort, a race, or an end that does not
// come in time fails it.
TEST_F(Stress, EndsTheProcessCleanlyAtARandomMomentWhileTheHostSends) {
    std::cout << "HOME_PANEL_STRESS_SEED=" << m_seed << " HOME_PANEL_STRESS_SECONDS=" << m_length.count() << std::endl;
    RecordProperty("seed", std::to_string(m_seed));
    const auto run = [this] {
        ending::prepare(host);
        alarm(static_cast<unsigned>(m_length.count()) + 2 * host::kWaitLimit.count());
        openPanel();
        publish({entryWithToast("s1"), invitation("i1"), follower("ada"), appUpdate("u1", "ctx-u1")});
        callBackAtRandom();
        m_bPlaying = true;
        endAtRandom();
        ending::startSenders(
            kSenders,
            [this](int sender, long count) {
                thread_local Random random(m_seed + static_cast<uint64_t>(sender));
                play(random, ", sent by host thread " + std::to_string(sender));
                if (sender == 0 && count % kMovesBetweenClears == 0) {
                    host.clearRecords();
                }
            },
            1);
        if (!support::eventually([&] { return m_bEnded.load(); }, m_length + kCallBound * 4)) {
            ending::neverCame("the run never came to its end");
        }
        ending::waitForTheEnd();
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace processor_test
