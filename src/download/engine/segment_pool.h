#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "download/engine/download_mutex.h"
#include "download/engine/segment.h"

namespace brakk {

// The unfinished segments of a download, by index. Only the segments that exist take memory, so a pool of millions of
// slots costs no more than one of a few. Jobs share ownership, so emptying or refilling a slot never pulls a segment
// from under one. Thread-safe.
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
    DownloadMutex m_mutex;
    std::uint32_t m_slotCount = 0;                                 // guarded by m_mutex
    std::map<std::uint32_t, std::shared_ptr<Segment>> m_segments;  // guarded by m_mutex
};

}  // namespace brakk
