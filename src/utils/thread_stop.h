// A thread's own stop request, for code far down its stack.
//
// A thread that its owner has asked to end may still be finishing a call while a new one of its kind already runs, so
// a flag that both share cannot tell it to stop. Each thread of the module sets its own token here when it starts.
#pragma once

#include <stop_token>

namespace TavikUtils {

// Gives the calling thread `stop` for as long as the object lives. Not nested.
class ThreadStopScope {
public:
    explicit ThreadStopScope(std::stop_token stop);
    ~ThreadStopScope();
    ThreadStopScope(const ThreadStopScope&) = delete;
    ThreadStopScope& operator=(const ThreadStopScope&) = delete;
};

// The calling thread's token; on a thread without one, a token that can never be stopped.
const std::stop_token& threadStopToken();
// Whether the calling thread has been asked to end. Never for a thread without a token.
bool threadStopRequested();

}  // namespace TavikUtils
