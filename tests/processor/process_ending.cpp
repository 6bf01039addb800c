#include "processor/process_ending.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "support/eventually.h"

namespace processor_test::ending {
namespace {

using namespace std::chrono_literals;

struct Sender {
    std::atomic<const std::atomic<bool>*> inside = nullptr;  // its flag: whether it is inside a call into the module
    std::atomic<bool> bStill = false;                        // it sends no more, or it is the one that exits
};

// Never destroyed: the threads that the end leaves use it until the process is gone.
struct Ending {
    std::atomic<const host::Host*> host = nullptr;
    std::atomic<int> callsThatStay = 0;  // the module's calls that stay inside the host: those of the thread that exits
    std::function<void(int, long)> send;           // set before the senders start
    std::vector<std::unique_ptr<Sender>> senders;  // likewise
    std::atomic<bool> bStopSending = false;
    std::atomic<long> sends = 0;
};
Ending& state() {
    static Ending* const ending = new Ending;
    return *ending;
}
thread_local int t_sender = -1;

// Once the module's exit handler has run, a sender that is inside the module goes no further there.
bool sendersAreStill() {
    for (const std::unique_ptr<Sender>& sender : state().senders) {
        const std::atomic<bool>* inside = sender->inside;
        if (!sender->bStill && (inside == nullptr || !*inside)) {
            return false;
        }
    }
    return true;
}

void takeTheHostsTime() {
    Ending& ending = state();
    ending.bStopSending = true;
    if (const host::Host* host = ending.host) {
        static_cast<void>(
            support::eventually([&] { return host->callsAtWork() <= ending.callsThatStay && sendersAreStill(); },
                                std::chrono::seconds(kEndBound / 2)));
    }
    std::this_thread::sleep_for(1s);
}

[[noreturn]] void sendUntilStilled(int number) {
    Ending& ending = state();
    Sender& sender = *ending.senders[number];
    t_sender = number;
    sender.inside = &host::ModuleLink::isInsideFlag();
    for (long sent = 0; !ending.bStopSending; ++sent) {
        ending.send(number, sent);
        ++ending.sends;
    }
    sender.bStill = true;
    waitForTheEnd();
}

}  // namespace

void prepare(const host::Host& host) {
    std::atexit(takeTheHostsTime);
    state().host = &host;
}

void startSenders(int count, std::function<void(int sender, long sent)> send, long first) {
    Ending& ending = state();
    ending.send = std::move(send);
    for (int sender = 0; sender < count; ++sender) {
        ending.senders.push_back(std::make_unique<Sender>());
    }
    for (int sender = 0; sender < count; ++sender) {
        std::thread(sendUntilStilled, sender).detach();
    }
    if (!support::eventually([&] { return ending.sends >= first; }, 120s)) {
        neverCame("the host's threads could not send");
    }
}

bool isSender() {
    return t_sender >= 0;
}

void exitHere(host::Host& host) {
    Ending& ending = state();
    ending.callsThatStay = host::Host::callsAtWorkOnThisThread();
    if (t_sender >= 0) {
        ending.senders[t_sender]->bStill = true;
    }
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

void waitForTheEnd() {
    for (;;) {
        pause();
    }
}

void neverCame(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::_Exit(kNeverCame);
}

}  // namespace processor_test::ending
