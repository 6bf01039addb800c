#pragma once

#include <exception>

#include "applet/log.h"
#include "platform/thread_end.h"

namespace RoriZazurOZ {

// Returns what `body` returns; if it throws, logs that and returns `fallback`. For the places where an exception
// would take the host down: the exported functions and the top of a thread. A thread that is being ended goes on
// unwinding, silently (platform/thread_end.h).
template <typename Result, typename Body>
Result catchAndLog(const char* where, Result fallback, Body body) {
    try {
        return body();
    } catch (const std::exception& error) {
        HOME_LOG(Error, "%s : exception caught: %s", where, error.what());
    } catch (...) {
        platform::thread_end::rethrowIfEnding();
        HOME_LOG(Error, "%s : unknown exception caught", where);
    }
    return fallback;
}

// The same for a `body` without a result.
template <typename Body>
void catchAndLog(const char* where, Body body) {
    catchAndLog(where, false, [&body] {
        body();
        return true;
    });
}

}  // namespace RoriZazurOZ
