// The end of the process may come on any thread, inside a callback too, with or without `finalize`. Each row ends a
// process of its own: by exit() inside the first callback of one of the module's threads, or inside the first callback
// that comes on a thread of the host while it loads the view; inside a line of the log that a thread of the module, or
// a thread of the host inside the module, logs where the module holds a lock of its own; inside a callback while other
// threads of the host go on sending; or by the return from main on the host's main thread, the one that runs its view,
// while a module thread's call waits for that thread, after a `finalize` made inside a callback or without one, and
// with nothing waiting. The process must then end, with status 0: a memory error, an abort, a race, or an end that does
// not come in time fails the row.
//
// The host's exit handler (processor/process_ending.h) takes its time and stills the host's threads that send. The host
// stills its engine before it ends the process, as it would its other parties, but the module's threads stay free to be
// inside its callbacks.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "processor/process_ending.h"
#include "processor/processor_test.h"

namespace processor_test {
namespace {

using namespace std::chrono_literals;
using ::testing::ValuesIn;

// Bounds only tell a process that never ends from a slow one, which a crowded processor can make very slow: one for
// the whole of the child, and one for the callback that a row waits for.
constexpr unsigned kChildBound = 2 * host::kWaitLimit.count();
constexpr auto kCallBound = 120s;

// The threads of the host that send in some rows, and how many messages they send before the row goes on.
constexpr int kSenders = 3;
constexpr long kSendsFirst = 30;

// The host threads that are inside a load when the module calls back on them, with any message: one whose view reports
// its document ready after a sign-in, one whose view sends "Init" to reload the open panel, and one whose view then
// reports its document ready.
const InnerThread kHostThreads[] = {
    {"HostThreadInAFirstLoad", "", "", &ProcessorTest::readyTheDocument, false, nullptr, &ProcessorTest::signIn},
    {"HostThreadInTheInitOfAReload", "", "", &ProcessorTest::initForAReload, true},
    {"HostThreadInTheLoadOfAReload", "", "", &ProcessorTest::readyTheDocument, true, nullptr,
     &ProcessorTest::initForAReload},
};

// A line of the log that the module logs while it holds a lock of its own, on one of its threads or on a thread of the
// host inside it, and what makes it come: `provoke` runs on a thread of its own once the panel is open, if the row
// opens it first, and `prepare` has run.
struct LoggedLine {
    const char* name;
    const char* holds;  // a part of the line's text
    void (ProcessorTest::*provoke)();
    bool bOpensFirst;
    void (ProcessorTest::*prepare)() = nullptr;
};

// Those of the module's threads that log: the worker as it files a document, a job of the pool as it shows a thumbnail
// and the courier as it asks for the first page of a reload, each under the notification manager's lock; the invitation
// poll and the time strings, which log with no lock held, at their first line. The sender and the reaper log nothing.
const LoggedLine kModuleThreadLines[] = {
    {"Worker", "Notification parsed", &ProcessorTest::publishEntry, true},
    {"JobPool", "Sending icon information to UI", &ProcessorTest::publishAssetComment, true},
    {"Polling", "subtype:", &ProcessorTest::openByHand, false},
    {"TimeStrings", "Thread for updating timestrings created", &ProcessorTest::openByHand, false},
    {"Courier", "Sending request for on load timeline notifications data", &ProcessorTest::reloadWhileAnotherReloads,
     true},
};
// That of a thread of the host that reports an invitation's state, as the module shows or clears the header and the
// badge under the notification manager's lock.
const LoggedLine kHostThreadLine = {"HostThreadInsideProcessMessage", " to container",
                                    &ProcessorTest::reportTheInvitationViewed, true,
                                    &ProcessorTest::publishAnInvitation};

enum class End {
    InsideAModuleThread,          // exit() in the first callback of `thread`
    InsideAHostThread,            // exit() in the first callback on the host's thread that runs `thread.provoke`
    InsideTheLogOfAModuleThread,  // exit() in the first line of the log that holds `line.holds`, on a thread of the
                                  // module
    InsideTheLogOfAHostThread,    // the same on a thread of the host inside the module
    InsideAModuleThreadWhileHostThreadsSend,  // exit() in the worker's callback while threads of the host send
    InsideAHostThreadWhileOthersSend,         // exit() in a callback on a thread of the host, while others send
    OnTheMainThread,  // exit() on the host's main thread, once `thread`'s first callback waits for it there
    OnTheMainThreadAfterAFinalizeInside,  // the same once a `finalize` inside the worker's callback has returned
};

struct Ending {
    std::string name;
    End end;
    std::optional<InnerThread> thread;  // none: nothing waits for the main thread
    std::optional<LoggedLine> line = std::nullopt;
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
    for (const LoggedLine& line : kModuleThreadLines) {
        rows.push_back(
            {std::string("ExitInsideTheLogOfThe") + line.name, End::InsideTheLogOfAModuleThread, std::nullopt, line});
    }
    rows.push_back({std::string("ExitInsideTheLogOfA") + kHostThreadLine.name, End::InsideTheLogOfAHostThread,
                    std::nullopt, kHostThreadLine});
    rows.push_back({"ExitInsideTheWorkersCallbackWhileHostThreadsSend", End::InsideAModuleThreadWhileHostThreadsSend,
                    std::nullopt});
    rows.push_back(
        {"ExitInsideACallbackOfAHostThreadWhileOthersSend", End::InsideAHostThreadWhileOthersSend, std::nullopt});
    const InnerThread& job = *std::ranges::find(kInnerThreads, std::string_view("JobPool"), &InnerThread::name);
    rows.push_back({"ReturnFromMainWithNothingWaiting", End::OnTheMainThread, std::nullopt});
    rows.push_back({std::string("ReturnFromMainWhileThe") + job.name + "WaitsForIt", End::OnTheMainThread, job});
    rows.push_back({std::string("ReturnFromMainWhileThe") + job.name + "WaitsForItAfterAFinalizeInside",
                    End::OnTheMainThreadAfterAFinalizeInside, job});
    return rows;
}

using ending::exitHere;
using ending::neverCame;
using ending::waitForTheEnd;

class EndOfProcess : public ProcessorTest, public ::testing::WithParamInterface<Ending> {
protected:
    EndOfProcess() : ProcessorTest(/*bHttps=*/true) {}

    // In the child.
    void endTheProcess(const Ending& row) {
        ending::prepare(host);
        alarm(kChildBound);
        host.start(m_module = entryPoints());
        switch (row.end) {
            case End::InsideAModuleThread:
            case End::InsideAHostThread:
                exitInsideTheFirstCallback(row.end, *row.thread);
            case End::InsideTheLogOfAModuleThread:
            case End::InsideTheLogOfAHostThread:
                exitInsideTheLog(row.end == End::InsideTheLogOfAHostThread, *row.line);
            case End::InsideAModuleThreadWhileHostThreadsSend:
            case End::InsideAHostThreadWhileOthersSend:
                exitWhileHostThreadsSend(row.end == End::InsideAHostThreadWhileOthersSend);
            case End::OnTheMainThread:
            case End::OnTheMainThreadAfterAFinalizeInside:
                returnFromMain(row);
        }
    }

    // The line's thread is a thread of the host inside the module, if `bOnAHostThread`, else one of the module's. The
    // host's threads send meanwhile, so that the module's other threads are at work and want its locks as the process
    // ends.
    [[noreturn]] void exitInsideTheLog(bool bOnAHostThread, const LoggedLine& line) {
        if (line.bOpensFirst) {
            host.openPanel();
        }
        if (line.prepare != nullptr) {
            (this->*line.prepare)();
        }
        startSenders();
        host.setLogHook([this, bOnAHostThread, holds = std::string(line.holds)](const host::LogLine& logged) {
            if (host::ModuleLink::isCallingIn() == bOnAHostThread && logged.matches(holds)) {
                exitOnce();
            }
        });
        provokeAndWait(line.name, line.provoke);
    }

    // The exit comes in a callback on one of the module's threads, or on a thread of the host inside the module, once
    // the host's threads have sent a few messages.
    [[noreturn]] void exitWhileHostThreadsSend(bool bOnAHostThread) {
        host.openPanel();
        publishAnInvitation();
        startSenders();
        host::Host::Hook exitInside = [this, bOnAHostThread](const host::Message&) {
            if (host::ModuleLink::isCallingIn() == bOnAHostThread) {
                exitOnce();
            }
            return std::optional<std::string>();
        };
        if (bOnAHostThread) {
            host.setHookForAll(std::move(exitInside));
        } else {
            host.setHook("FreshTimelineNotification", std::move(exitInside));
        }
        if (!support::eventually([&] { return m_bExiting.load(); }, kCallBound)) {
            neverCame("no callback came while the host's threads sent");
        }
        waitForTheEnd();
    }

    // The host's threads send timeline documents and invitation states, which the module parses as it takes them.
    void startSenders() {
        ending::startSenders(
            kSenders,
            [this](int sender, long sent) {
                host.engine.deliver({samples::entry("sent" + std::to_string(sender) + "-" + std::to_string(sent))});
                host.view.reportState(kInvitation, sent % 2 == 0 ? "VIEWED" : "NEW");
            },
            kSendsFirst);
    }

    // The first call on the row's thread ends the process.
    void exitOnce() {
        if (!m_bExiting.exchange(true)) {
            exitHere(host);
        }
    }

    // Runs `provoke` on a thread of its own, whose id is in m_provoker, and waits for the exit.
    [[noreturn]] void provokeAndWait(const std::string& name, void (ProcessorTest::*provoke)()) {
        std::thread provoker([this, provoke] {
            m_provoker = std::this_thread::get_id();
            (this->*provoke)();
        });
        if (!support::eventually([&] { return m_bExiting.load(); }, kCallBound)) {
            neverCame("the " + name + " never came to the row's callback");
        }
        provoker.join();  // never returns if it is the thread that exits
        waitForTheEnd();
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
                exitHere(host);
            }
            return std::optional<std::string>();
        };
        if (bOnAHostThread) {
            host.setHookForAll(std::move(exitInside));
        } else {
            host.setHook(thread.message, std::move(exitInside));
        }
        provokeAndWait(thread.name, thread.provoke);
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
            exitHere(host);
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
