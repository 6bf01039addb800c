#include "utils/thread_stop.h"

#include <utility>

namespace TavikUtils {
namespace {

thread_local std::stop_token t_stop;  // empty: stop is impossible

}  // namespace

ThreadStopScope::ThreadStopScope(std::stop_token stop) {
    t_stop = std::move(stop);
}

ThreadStopScope::~ThreadStopScope() {
    t_stop = {};
}

const std::stop_token& threadStopToken() {
    return t_stop;
}

bool threadStopRequested() {
    return t_stop.stop_requested();
}

}  // namespace TavikUtils
