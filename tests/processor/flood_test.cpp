// Hosts that send session messages faster than the module can handle them, from several threads at once. What the
// module still has to do once they stop must not grow with how long they went on, and `finalize` must return while
// another thread goes on sending.
#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "processor/processor_test.h"
#include "support/watchdog.h"

namespace processor_test {
namespace {

using namespace std::chrono_literals;
using Random = std::mt19937_64;

constexpr int kSenders = 4;
// A load logs this as it begins.
constexpr const char* kLoadBegins = "Starting load operations";

// Every message that begins, ends or reloads a session.
std::string sendAnySessionMessage(host::Host& host, Random& random) {
    switch (random() % 5) {
        case 0:
            return host.container.signIn();
        case 1:
            return host.send("SignedOut");
        case 2:
            return host.send("ShuttingDown");
        case 3:
            return host.view.documentReady();
        default:
            return host.send("PYX_NETWORK_ERROR_RETRY");
    }
}

class Flood : public ProcessorTest, public ::testing::WithParamInterface<std::chrono::milliseconds> {};

// The loads that run after the flood are those of the last few messages, not of all that came, however long it went
// on; and a sign-in then shows a new entry.
TEST_P(Flood, LeavesNoMoreWorkThanItsLastMessagesAsk) {
    openPanel();
    const auto deadline = std::chrono::steady_clock::now() + GetParam();
    std::vector<std::thread> senders;
    for (int sender = 0; sender < kSenders; ++sender) {
        senders.emplace_back([this, sender, deadline] {
            Random random(sender);
            while (std::chrono::steady_clock::now() < deadline) {
                sendAnySessionMessage(host, random);
            }
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    const size_t loadsBefore = host.log.count(kLoadBegins);

    support::Watchdog watchdog;
    watchdog.call("the sign-in after the flood", kSessionBound, [&] {
        host.openPanel();
        host.engine.publish(samples::entry("after"));
        return host.view.timeline.waitFor("after");
    });
    // At most one load may be under way and one left when the flood ends, and the sign-in loads once.
    EXPECT_LE(host.log.count(kLoadBegins) - loadsBefore, 3U);
    EXPECT_TRUE(watchdog.call("finalize", kSessionBound, [&] { return host.stop(); }));
    watchdog.end();
    EXPECT_TRUE(moduleThreadsEnd());
}

INSTANTIATE_TEST_SUITE_P(OfTwoLengths, Flood, ::testing::Values(400ms, 2000ms),
                         [](const auto& row) { return std::to_string(row.param.count()) + "ms"; });

struct Sending {
    const char* name;
    std::function<std::string(host::Host&, int)> send;
};

class FinalizeWhileSending : public ProcessorTest, public ::testing::WithParamInterface<Sending> {};

// Other threads of the host go on sending until `finalize` has returned; what they send afterwards is answered as
// messages after `finalize`.
TEST_P(FinalizeWhileSending, Returns) {
    openPanel();
    std::atomic<bool> bFinalized = false;
    std::atomic<int> sent = 0;
    std::vector<std::thread> senders;
    for (int sender = 0; sender < kSenders; ++sender) {
        senders.emplace_back([&] {
            const auto limit = std::chrono::steady_clock::now() + 2 * kSessionBound;
            for (int count = 0; !bFinalized && std::chrono::steady_clock::now() < limit; ++count) {
                GetParam().send(host, count);
                ++sent;
            }
        });
    }
    ASSERT_TRUE(support::eventually([&] { return sent > 200; }));

    support::Watchdog watchdog;
    EXPECT_TRUE(watchdog.call("finalize", kSessionBound, [&] { return host.stop(); }));
    bFinalized = true;
    for (std::thread& sender : senders) {
        sender.join();
    }
    watchdog.end();
    EXPECT_TRUE(moduleThreadsEnd());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FinalizeWhileSending,
    ::testing::Values(Sending{"SignInsAndSignOuts",
                              [](host::Host& host, int count) {
                                  return count % 2 == 0 ? host.send("SignedOut") : host.container.signIn();
                              }},
                      Sending{"ViewReloads", [](host::Host& host, int) { return host.view.documentReady(); }},
                      Sending{"NetworkRetries",
                              [](host::Host& host, int) { return host.send("PYX_NETWORK_ERROR_RETRY"); }}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace processor_test
