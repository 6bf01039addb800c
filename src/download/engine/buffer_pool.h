#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <stop_token>
#include <vector>

#include "download/engine/download_mutex.h"

namespace brakk {

// Shared between the job that fills it and the queued writes that read it, and free again when the last lets go.
using Buffer = std::shared_ptr<char[]>;

// The memory of one download. It holds readers back when the disk falls behind, and reuses buffers because fresh
// pages cost more than the copy into them. Thread-safe; it must outlive its buffers.
class BufferPool {
public:
    ~BufferPool() { trim(); }

    // Only while no buffer is held.
    void configure(std::size_t bufferSize, std::size_t limitInBytes);
    // Gives the memory of the free buffers back to the system.
    void trim();

    // Waits while the limit is reached. Null if `stop` ended the wait or memory ran out.
    Buffer acquire(const std::stop_token& stop);

    std::size_t bytesHeld() const;

private:
    Buffer take(std::unique_lock<DownloadMutex>& lock);
    void giveBack(char* memory);

    mutable DownloadMutex m_mutex;
    std::condition_variable_any m_released;
    std::size_t m_bufferSize = 0;  // guarded by m_mutex
    std::size_t m_limit = 0;       // guarded by m_mutex
    std::size_t m_held = 0;        // guarded by m_mutex
    std::vector<char*> m_free;     // guarded by m_mutex
};

}  // namespace brakk
