#pragma once

#include <cstdint>
#include <stop_token>

#include "download/engine/buffer_pool.h"

namespace brakk {

// One range of the remote file and the memory it is fetched into. It belongs to one download job until its last chunk
// is queued, and to the writer from then on.
class Segment {
public:
    Segment() = default;
    Segment(std::uint64_t start, std::uint32_t size, std::uint32_t index) { setRange(start, size, index); }

    // A size of 0 stands for a stream of unknown length.
    void setRange(std::uint64_t start, std::uint32_t size, std::uint32_t index) {
        m_start = start;
        m_size = size;
        m_index = index;
    }
    std::uint64_t start() const { return m_start; }
    std::uint32_t size() const { return m_size; }
    std::uint32_t index() const { return m_index; }

    // Keeps the buffer that is there; otherwise it may wait for one.
    bool allocateBuffer(BufferPool& pool, const std::stop_token& stop) {
        if (!m_buffer) {
            m_buffer = pool.acquire(stop);
        }
        return m_buffer != nullptr;
    }
    // Notes how many of the first bytes in the buffer were read back from the temp file.
    void restore(std::uint32_t restoredBytes) { m_restoredBytes = restoredBytes; }
    const Buffer& buffer() const { return m_buffer; }
    std::uint32_t restoredBytes() const { return m_restoredBytes; }

    void resetCounters() { m_restoredBytes = 0; }
    // Queued writes keep the old buffer, untouched, for as long as they need it.
    void releaseBuffer() {
        resetCounters();
        m_buffer.reset();
    }

private:
    std::uint64_t m_start = 0;
    std::uint32_t m_size = 0;
    std::uint32_t m_index = 0;
    std::uint32_t m_restoredBytes = 0;
    Buffer m_buffer;
};

}  // namespace brakk
