#include "utils/thread_stop.h"

#include <utility>

#include "utils/lasting.h"

namespace TavikUtils {
namespace {

// Empty, where stop is impossible. The calling thread's, for the exit handler too (utils/lasting.h).
std::stop_token& ownStop() {
    return threadLasting<std::stop_token>();
}

}  // namespace

ThreadStopScope::ThreadStopScope(std::stop_token stop) {
    ownStop() = std::move(stop);
}

ThreadStopScope::~ThreadStopScope() {
    ownStop() = {};
}

const std::stop_token& threadStopToken() {
    return ownStop();
}

bool threadStopRequested() {
    return ownStop().stop_requested();
}

}  // namespace TavikUtils
