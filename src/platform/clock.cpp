#include "platform/clock.h"

#include <atomic>
#include <chrono>

namespace platform {
namespace {

std::atomic<ClockFunction> replacement{nullptr};

}  // namespace

std::int64_t nowMs() {
    if (const ClockFunction clock = replacement.load()) {
        return clock();
    }
    const auto seconds = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return std::chrono::milliseconds(seconds).count();
}

void setClockForTesting(ClockFunction clock) {
    replacement = clock;
}

}  // namespace platform
