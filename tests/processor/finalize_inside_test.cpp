// A host may call `finalize` from inside a callback of any of the module's threads, and then call it once more from a
// thread of its own, or end the process without it once the module's threads are gone. Each row has the first such
// callback on one module thread call `finalize` inside. With the host's own `finalize`, that call comes from another
// thread of the host while the first is still inside the "UnloadApplet" that it sends before it stops, once the second
// has seen what it is to wait for: when it returns, the stop has run and no thread of the module is left. The end of
// the process follows either way, and a memory error or an abort there fails the test's process.
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <tuple>

#include "processor/processor_test.h"
#include "support/watchdog.h"

namespace processor_test {
namespace {

using namespace std::chrono_literals;
using ::testing::Combine;
using ::testing::Values;
using ::testing::ValuesIn;

// Only tells a deadlock from a call under way, which a crowded processor can make long.
constexpr auto kCallBound = 120s;

enum class Ending { HostFinalizeThenProcess, ProcessOnly };

constexpr const char* kStopStep = "Session step Stop";
constexpr const char* kJoining = "Joining the module's threads after the session work";

class FinalizeInside : public ProcessorTest, public ::testing::WithParamInterface<std::tuple<InnerThread, Ending>> {
protected:
    // The watchdog's thread is the host's too.
    FinalizeInside() : ProcessorTest(/*bHttps=*/true) { m_hostThreads = support::threadCount(); }

    void hook(const InnerThread& row, Ending ending) {
        host.setHook(row.message, [this, row](const host::Message& message) -> std::optional<std::string> {
            if (row.inside != nullptr) {
                (this->*row.inside)();
            }
            if (!host::ModuleLink::isCallingIn() && message.body.find(row.bodyHolds) != std::string::npos &&
                !m_bFired.exchange(true)) {
                m_inner = std::this_thread::get_id();
                m_innerReply = m_module.finalize("from inside a callback of the module");
                m_bInnerDone = true;
            }
            return std::nullopt;
        });
        if (ending == Ending::HostFinalizeThenProcess) {
            host.setHook("UnloadApplet", [this](const host::Message&) -> std::optional<std::string> {
                if (std::this_thread::get_id() == m_inner.load() && !m_outer.joinable()) {
                    m_outer = std::thread([this] { finalizeFromTheHost(); });
                    // Not until that call returns, which may wait for this thread: only until it knows what it waits
                    // for.
                    EXPECT_TRUE(support::eventually([&] { return host.log.has(kJoining); }, kCallBound));
                }
                return std::nullopt;
            });
        }
    }

    void finalizeFromTheHost() {
        m_bOuterReturned = host.stop();
        m_stopsAtReturn = host.log.count(kStopStep);
        m_bFolderGoneAtReturn = !std::filesystem::exists(downloadFolder());
    }

    const host::EntryPoints m_module = entryPoints();
    support::Watchdog m_watchdog;
    std::atomic<bool> m_bFired = false;
    std::atomic<std::thread::id> m_inner;
    std::atomic<int> m_innerReply = 0;
    std::atomic<bool> m_bInnerDone = false;
    std::thread m_outer;
    bool m_bOuterReturned = false;  // these three are written by m_outer before it ends
    size_t m_stopsAtReturn = 0;
    bool m_bFolderGoneAtReturn = false;
};

TEST_P(FinalizeInside, ThenFromTheHostOrAtTheEndOfTheProcessLeavesNothingRunning) {
    const auto& [row, ending] = GetParam();
    host.start(m_module);
    if (row.bOpensFirst) {
        host.openPanel();
    }
    if (row.prepare != nullptr) {
        (this->*row.prepare)();
    }
    hook(row, ending);
    m_watchdog.call(std::string("what makes the module send ") + row.message, kSessionBound, [&] {
        std::thread([this, &row] {
            m_provoker = std::this_thread::get_id();
            (this->*row.provoke)();
        }).join();
        return 0;
    });
    ASSERT_TRUE(support::eventually([&] { return m_bInnerDone.load(); }, kCallBound))
        << "the " << row.name << " never sent " << row.message;
    EXPECT_EQ(m_innerReply, 1);
    if (ending == Ending::ProcessOnly) {
        // The inner call's reset hands the threads to the reaper, which joins them; the host's own are stilled too, so
        // that none calls in while the host is taken down before the end of the process.
        EXPECT_TRUE(moduleThreadsEnd());
        host.leaveRunning();
        return;
    }

    ASSERT_TRUE(support::eventually([&] { return m_outer.joinable(); }, kCallBound)) << "no \"UnloadApplet\" came";
    m_watchdog.call("the host's finalize", kCallBound, [&] {
        m_outer.join();
        return 0;
    });
    EXPECT_TRUE(m_bOuterReturned);
    EXPECT_GE(m_stopsAtReturn, 1U) << "the host's finalize returned before the stop had run";
    EXPECT_TRUE(m_bFolderGoneAtReturn) << "the host's finalize returned before the reset was done";
    EXPECT_TRUE(moduleThreadsEnd());
}

INSTANTIATE_TEST_SUITE_P(EachThread, FinalizeInside,
                         Combine(ValuesIn(kInnerThreads), Values(Ending::HostFinalizeThenProcess, Ending::ProcessOnly)),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) +
                                    (std::get<1>(row.param) == Ending::ProcessOnly ? "_ProcessOnly" : "_HostToo");
                         });

}  // namespace
}  // namespace processor_test
