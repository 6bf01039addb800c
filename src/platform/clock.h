// The wall clock, as the panel reads it. Waits do not use it; they run on the monotonic clock.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since the epoch, in whole seconds. Any thread may call it.
std::int64_t nowMs();

// Replaces the source of `nowMs`; null restores the system's clock.
using ClockFunction = std::int64_t (*)();
void setClockForTesting(ClockFunction clock);

}  // namespace platform
