/*
 * Keeps the segments of a download in a map by index, with m_slotCount as the limit that indexes
 * are checked against. init sets that limit and has to come before segments are created, since a
 * new pool has no slots; every method works under m_mutex.
 */
#include "download/engine/segment_pool.h"

#include <cinttypes>
#include <mutex>
#include <utility>

#include "download/engine/engine_log.h"

namespace brakk {

bool SegmentPool::init(std::uint64_t count) {
    const std::scoped_lock lock(m_mutex);
    // The old contents go first, so a refused count leaves a pool with no slots.
    m_segments.clear();
    m_slotCount = 0;
    if (!std::in_range<std::uint32_t>(count)) {
        getEngineLogger().warn("", "failed to allocate memory of size (%" PRIu64 ") in the segment Pool", count);
        return false;
    }
    m_slotCount = static_cast<std::uint32_t>(count);
    return true;
}

std::shared_ptr<Segment> SegmentPool::createAndGetSegmentFromPool(std::uint32_t index) {
    const std::scoped_lock lock(m_mutex);
    if (index >= m_slotCount) {
        getEngineLogger().warn("", "createAndGetSegmentFromPool : index (%d) out of bound (%u)", index, m_slotCount);
        return nullptr;
    }
    return m_segments[index] = std::make_shared<Segment>();
}

std::shared_ptr<Segment> SegmentPool::createNextSegmentInPool(std::uint32_t index) {
    const std::scoped_lock lock(m_mutex);
    if (index >= m_slotCount) {
        // With 4 slots, index 5 doubles the pool to 8 and succeeds, while index 9 doubles it too
        // but still gets null. A pool of 0 slots stays at 0.
        if (!std::in_range<std::uint32_t>(std::uint64_t{2} * m_slotCount)) {
            return nullptr;
        }
        m_slotCount *= 2;
    }
    if (index >= m_slotCount) {
        getEngineLogger().warn("", "too big index for a basic pool");
        return nullptr;
    }
    return m_segments[index] = std::make_shared<Segment>();
}

bool SegmentPool::freeSegmentInPool(std::uint32_t index) {
    const std::scoped_lock lock(m_mutex);
    if (index >= m_slotCount) {
        getEngineLogger().warn("", "freeSegmentInPool : index (%d) out of bound (%u)", index, m_slotCount);
        return false;
    }
    // Erasing an empty slot does nothing and still counts as success.
    m_segments.erase(index);
    return true;
}

}  // namespace brakk
