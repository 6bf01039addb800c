#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace support {

// Lets a number of threads meet: each that arrives waits until all have come, or until its limit passes. It holds no
// lock once `arrive` returns, so a thread may call into the module straight after.
class Rendezvous {
public:
    explicit Rendezvous(size_t parties = 2) : m_parties(parties) {}

    // True if all parties came within `limit`.
    bool arrive(std::chrono::milliseconds limit) {
        std::unique_lock lock(m_mutex);
        ++m_arrived;
        m_all.notify_all();
        return m_all.wait_for(lock, limit, [&] { return m_arrived >= m_parties; });
    }

private:
    const size_t m_parties;
    std::mutex m_mutex;
    std::condition_variable m_all;
    size_t m_arrived = 0;  // guarded by m_mutex
};

}  // namespace support
