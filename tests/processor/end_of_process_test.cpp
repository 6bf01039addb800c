// The end of the process may come on any thread, inside a callback too, with or without `finalize`. Each row ends a
// process of its own: by exit() inside the first callback of one of the module's threads, or inside the first callback
// that comes on a thread of the host while it loads the view; or by the return from main on the host's main thread,
// the one that runs its view, while a module thread's call waits for that thread, after a `finalize` made inside a
// callback or without one, and with nothing waiting. The process must then end, with status 0: a memory error, an
// abort, or an end that does not come in time fails the row.
//
// The host's own exit handler runs after the module's and takes its time, as a real host's may, so that a thread of the
// module that still runs by then meets whatever the module's exit handlers freed. The host stills its engine before it
// ends the process, as it would its other parties, but the module's threads stay free to be inside its callbacks.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "processor/processor_test.h"

namespace processor_test {
namespace {

using namespace std::chrono_literals;
using ::testing::ValuesIn;

// Bounds only tell a process that never ends from a slow one, which a crowded processor can make very slow: one for
// the whole of the child, and one for the end of the process once it has begun.
constexpr unsigned kChildBound = 2 * host::kWaitLimit.count();
constexpr unsigned kEndBound = 60;
// Likewise for the callback that a row waits for.
constexpr auto kCallBound = 120s;

// How the child ends when the row itself goes wrong, other than by the module's end.
constexpr int kNeverCame = 2;           // what the row waits for before it ends the process did not come
constexpr int kCalledBackFromExit = 3;  // the module called the host on the exiting thread from its exit handlers

// The host threads that are inside a load when the module calls back on them, with any message: one whose view reports
// its document ready after a sign-in, one whose view sends "Init" to reload the open panel, and one whose view then
// reports its document ready.
const InnerThread kHostThreads[] = {
    {"HostThreadInAFirstLoad", "", "", &ProcessorTest::readyTheDocument, false, nullptr, &ProcessorTest::signIn},
    {"HostThreadInTheInitOfAReload", "", "", &ProcessorTest::initForAReload, true},
    {"HostThreadInTheLoadOfAReload", "", "", &ProcessorTest::readyTheDocument, true, nullptr,
     &ProcessorTest::initForAReload},
};

enum class End {
    InsideAModuleThread,  // exit() in the first callback of `thread`
    InsideAHostThread,    // exit() in the first callback on the host's thread that runs `thread.provoke`
    OnTheMainThread,      // exit() on the host's main thread, once `thread`'s first callback waits for it there
    OnTheMainThreadAfterAFinalizeInside,  // the same once a `finalize` inside the worker's callback has returned
};

struct Ending {
    std::string name;
    End end;
    std::optional<InnerThread> thread;  // none: nothing waits for the main thread
};

void PrintTo(const Ending& row, std::ostream* out) {
    *out << row.name;
}

std::vector<Ending> endings() {
    std::vector<Ending> rows;
    for (const InnerThread& thread : kInnerThreads) {
        rows.push_back({std::string("ExitInside") + thread.name, End::InsideAModuleThread, thread});
    }
    for (const InnerThread& thread : kHostThreads) {
        rows.push_back({std::string("ExitInside") + thread.name, End::InsideAHostThread, thread});
    }
    const InnerThread& job = *std::ranges::find(kInnerThreads, std::string_view("JobPool"), &InnerThread::name);
    rows.push_back({"ReturnFromMainWithNothingWaiting", End::OnTheMainThread, std::nullopt});
    rows.push_back({std::string("ReturnFromMainWhileThe") + job.name + "WaitsForIt", End::OnTheMainThread, job});
    rows.push_back({std::string("ReturnFromMainWhileThe") + job.name + "WaitsForItAfterAFinalizeInside",
                    End::OnTheMainThreadAfterAFinalizeInside, job});
    return rows;
}

// The host, for its exit handler, and how many of the module's calls stay inside it at the end: the one that exits.
std::atomic<const host::Host*> g_host = nullptr;
std::atomic<int> g_callsThatStay = 0;

// A host's exit handler that takes its time, as one that writes to disk does. First it lets the calls of the module's
// that were at work inside it when the end began finish their work, which uses the XML library that the end of the
// process takes down next. The bound only keeps a row from hanging.
void takeTheHostsTime() {
    if (const host::Host* host = g_host) {
        static_cast<void>(support::eventually([host] { return host->callsAtWork() <= g_callsThatStay; },
                                              std::chrono::seconds(kEndBound / 2)));
    }
    std::this_thread::sleep_for(1s);
}

// The thread that calls it waits until another ends the process.
[[noreturn]] void waitForTheEnd() {
    for (;;) {
        pause();
    }
}

[[noreturn]] void neverCame(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::_Exit(kNeverCame);
}

class EndOfProcess : public ProcessorTest, public ::testing::WithParamInterface<Ending> {
protected:
    EndOfProcess() : ProcessorTest(/*bHttps=*/true) {}

    // In the child. The host's exit handler is registered before the module is even loaded, so that it runs after
    // every exit handler of the module's.
    void endTheProcess(const Ending& row) {
        std::atexit(takeTheHostsTime);
        g_host = &host;
        alarm(kChildBound);
        host.start(m_module = entryPoints());
        if (row.end == End::InsideAModuleThread || row.end == End::InsideAHostThread) {
            exitInsideTheFirstCallback(row.end, *row.thread);
        }
        returnFromMain(row);
    }

    [[noreturn]] void exitInsideTheFirstCallback(End end, const InnerThread& thread) {
        if (thread.bOpensFirst) {
            host.openPanel();
        }
        if (thread.prepare != nullptr) {
            (this->*thread.prepare)();
        }
        const bool bOnAHostThread = end == End::InsideAHostThread;
        host::Host::Hook exitInside = [this, thread, bOnAHostThread](const host::Message& message) {
            if (thread.inside != nullptr) {
                (this->*thread.inside)();
            }
            const bool bOnTheThread =
                bOnAHostThread ? std::this_thread::get_id() == m_provoker.load() && host::ModuleLink::isCallingIn()
                               : !host::ModuleLink::isCallingIn();
            if (bOnTheThread && message.body.find(thread.bodyHolds) != std::string::npos &&
                !m_bExiting.exchange(true)) {
                exitHere(/*bInsideACallback=*/true);
            }
            return std::optional<std::string>();
        };
        if (bOnAHostThread) {
            host.setHookForAll(std::move(exitInside));
        } else {
            host.setHook(thread.message, std::move(exitInside));
        }
        std::thread provoker([this, &thread] {
            m_provoker = std::this_thread::get_id();
            (this->*thread.provoke)();
        });
        if (!support::eventually([&] { return m_bExiting.load(); }, kCallBound)) {
            neverCame(std::string("the ") + thread.name + " never called back");
        }
        provoker.join();  // never returns if it is the thread that exits
        waitForTheEnd();
    }

    // The host's main thread returns from main once the first matching call of the row's thread waits for it.
    [[noreturn]] void returnFromMain(const Ending& row) {
        host.openPanel();
        if (row.thread) {
            host.handToMainThread([this, message = std::string(row.thread->message)](const host::Message& call) {
                return call.name == message && !host::ModuleLink::isCallingIn() && !m_bHandedOver.exchange(true);
            });
        }
        // What this thread needs of the row is read before the post: the exit handlers that the main thread runs
        // destroy the row.
        void (ProcessorTest::*const provoke)() = row.thread ? row.thread->provoke : nullptr;
        host.mainThread.post([this, row] {
            if (row.thread) {
                if (!support::eventually([&] { return host.mainThread.waitingCalls() > 0; }, kCallBound)) {
                    neverCame(std::string("no call of the ") + row.thread->name + " waited for the main thread");
                }
                if (row.end == End::OnTheMainThreadAfterAFinalizeInside) {
                    finalizeInsideTheWorkersCallback();
                }
            }
            exitHere(/*bInsideACallback=*/false);
        });
        if (provoke != nullptr) {
            (this->*provoke)();
        }
        waitForTheEnd();
    }

    // On the main thread, while the job's call waits for it.
    void finalizeInsideTheWorkersCallback() {
        host.setHook("FreshTimelineNotification", [this](const host::Message&) -> std::optional<std::string> {
            if (!host::ModuleLink::isCallingIn() && !m_bFinalizing.exchange(true)) {
                m_innerReply = m_module.finalize("from inside a callback of the module");
            }
            return std::nullopt;
        });
        publishEntry();
        if (!support::eventually([&] { return m_innerReply != 0; }, kCallBound)) {
            neverCame("the finalize inside the worker's callback never returned");
        }
        if (m_innerReply != 1) {
            neverCame("the finalize inside the worker's callback failed");
        }
    }

    // Ends the process here as a host that exits does, once it has stilled its engine. The module stops its threads
    // there without calling the host.
    [[noreturn]] void exitHere(bool bInsideACallback) {
        g_callsThatStay = bInsideACallback ? 1 : 0;
        host.engine.hold();
        const auto refuse = [exiting = std::this_thread::get_id()](const auto&) {
            if (std::this_thread::get_id() == exiting) {
                _exit(kCalledBackFromExit);
            }
        };
        host.messages.setListener(refuse);
        host.log.setListener(refuse);
        alarm(kEndBound);
        std::exit(0);
    }

    host::EntryPoints m_module;
    std::atomic<bool> m_bExiting = false;
    std::atomic<bool> m_bHandedOver = false;
    std::atomic<bool> m_bFinalizing = false;
    std::atomic<int> m_innerReply = 0;
};

TEST_P(EndOfProcess, TheProcessEndsCleanly) {
    EXPECT_EXIT(endTheProcess(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(EachWay, EndOfProcess, ValuesIn(endings()), [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace processor_test
