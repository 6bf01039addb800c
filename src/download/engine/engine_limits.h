#pragma once

#include <chrono>
#include <cstddef>

namespace brakk {

using Clock = std::chrono::steady_clock;

// The bounds of one download that are too long or too large for a test to reach. Clients get these values.
struct EngineLimits {
    // How long a HEAD, the probe, a stream or a segment may deliver nothing, and the longest back-off.
    std::chrono::milliseconds inactivity = std::chrono::seconds(101);
    // The monitor's step. All its periods, and the back-off waits, are multiples of it.
    std::chrono::microseconds tick = std::chrono::milliseconds(10);
    // How much fetched data may wait for the disk.
    std::size_t bufferBytes = std::size_t{160} << 20;
    std::size_t singleStreamBufferBytes = std::size_t{16} << 20;
};

}  // namespace brakk
