#pragma once

#include <condition_variable>
#include <mutex>
#include <stop_token>

#include "download/engine/engine_limits.h"

namespace brakk {

// False if `stop` cut the sleep short.
inline bool sleepFor(Clock::duration duration, const std::stop_token& stop) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, stop, duration, [] { return false; });
    return !stop.stop_requested();
}

}  // namespace brakk
