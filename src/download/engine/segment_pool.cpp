#include "download/engine/segment_pool.h"

#include <cinttypes>
#include <mutex>
#include <new>
#include <utility>

#include "download/engine/engine_log.h"

namespace brakk {

bool SegmentPool::init(std::uint64_t count) {
    const std::scoped_lock lock(m_mutex);
    m_slots.clear();
    m_slots.shrink_to_fit();
    if (!resize(count)) {
        getEngineLogger().warn("", "failed to allocate memory of size (%" PRIu64 ") in the segment Pool", count);
        return false;
    }
    return true;
}

std::shared_ptr<Segment> SegmentPool::createAndGetSegmentFromPool(std::uint32_t index) {
    const std::scoped_lock lock(m_mutex);
    if (index >= m_slots.size()) {
        getEngineLogger().warn("", "createAndGetSegmentFromPool : index (%d) out of bound (%zu)", index,
                               m_slots.size());
        return nullptr;
    }
    return m_slots[index] = std::make_shared<Segment>();
}

std::shared_ptr<Segment> SegmentPool::createNextSegmentInPool(std::uint32_t index) {
    const std::scoped_lock lock(m_mutex);
    if (index >= m_slots.size() && !resize(2 * m_slots.size())) {
        return nullptr;
    }
    if (index >= m_slots.size()) {
        getEngineLogger().warn("", "too big index for a basic pool");
        return nullptr;
    }
    return m_slots[index] = std::make_shared<Segment>();
}

bool SegmentPool::freeSegmentInPool(std::uint32_t index) {
    const std::scoped_lock lock(m_mutex);
    if (index >= m_slots.size()) {
        getEngineLogger().warn("", "freeSegmentInPool : index (%d) out of bound (%zu)", index, m_slots.size());
        return false;
    }
    m_slots[index].reset();
    return true;
}

bool SegmentPool::resize(std::uint64_t count) {
    if (!std::in_range<std::uint32_t>(count)) {
        return false;
    }
    try {
        m_slots.resize(count);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace brakk
