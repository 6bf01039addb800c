#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "download/engine/download_mutex.h"
#include "download/engine/segment.h"

namespace brakk {

// The unfinished segments of a download, by index. Jobs share ownership, so emptying or refilling a slot never pulls a
// segment from under one. Thread-safe.
class SegmentPool {
public:
    // Starts over with `count` empty slots.
    bool init(std::uint64_t count);
    void clear() { init(0); }

    // Puts a new, empty segment into the slot. Null if there is no such slot.
    std::shared_ptr<Segment> createAndGetSegmentFromPool(std::uint32_t index);
    // The same for a stream of unknown length: an index past the end doubles the pool, once.
    std::shared_ptr<Segment> createNextSegmentInPool(std::uint32_t index);
    bool freeSegmentInPool(std::uint32_t index);

private:
    bool resize(std::uint64_t count);  // needs m_mutex

    DownloadMutex m_mutex;
    std::vector<std::shared_ptr<Segment>> m_slots;  // guarded by m_mutex
};

}  // namespace brakk
