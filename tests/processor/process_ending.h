// The host's side of an end of the process that a test brings about, in a process of its own, as a death test runs it:
// the host's exit handler, its threads that send until that handler stills them, and the exit itself.
//
// The host's exit handler runs after the module's and takes its time, as a real host's may, so that a thread of the
// module that still runs by then meets whatever the module's exit handlers freed. First it stills the threads that send
// and lets the calls of the module's that were at work inside the host when the end began finish their work, since the
// XML library that they all use is taken down after it: a thread of the host that is still at work inside the module
// then races that clean-up. Its bound only keeps a test from hanging.
#pragma once

#include <functional>
#include <string>

#include "host/host.h"

namespace processor_test::ending {

// Only tells an end that never comes from a slow one, which a crowded processor can make very slow.
inline constexpr unsigned kEndBound = 60;

// How the process ends when the test itself goes wrong, other than by the module's end.
inline constexpr int kNeverCame = 2;  // what the test waits for before it ends the process did not come
inline constexpr int kCalledBackFromExit =
    3;  // the module called the host on the exiting thread from its exit handlers

// Registers the host's exit handler for `host`. Call it before the module is loaded, so that it runs after every exit
// handler of the module's.
void prepare(const host::Host& host);

// Starts `count` threads of the host, each of which calls `send` with its own number and the count of its calls so far
// until the host's exit handler stills it. Returns once they have made `first` calls in all; ends the process with
// kNeverCame if they cannot.
void startSenders(int count, std::function<void(int sender, long sent)> send, long first);
// Whether the calling thread is one of them.
bool isSender();

// Ends the process on the calling thread as a host that exits does, once it has stilled its engine, inside a callback
// or not. The module stops its threads there without calling the host: a call on this thread from its exit handlers
// ends the process with kCalledBackFromExit.
[[noreturn]] void exitHere(host::Host& host);
// The thread that calls it waits until another ends the process.
[[noreturn]] void waitForTheEnd();
[[noreturn]] void neverCame(const std::string& what);

}  // namespace processor_test::ending
