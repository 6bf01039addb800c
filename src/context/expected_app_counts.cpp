#include "context/expected_app_counts.h"

#include <utility>

#include "utils/held_locks.h"

namespace RoriZazurOZ {

void ExpectedAppCounts::announce(Kind kind, int count) {
    const TavikUtils::Hold lock(m_lock);
    countOf(kind) = count;
    m_expectedAppTrayCount = m_expectedUpdatesCount + m_expectedNewAppsCount;
}

void ExpectedAppCounts::dropOne(Kind kind) {
    const TavikUtils::Hold lock(m_lock);
    --countOf(kind);
    --m_expectedAppTrayCount;
}

bool ExpectedAppCounts::takeIfReached(std::size_t collected) {
    const TavikUtils::Hold lock(m_lock);
    if (m_expectedAppTrayCount <= 0 || std::cmp_less(collected, m_expectedAppTrayCount)) {
        return false;
    }
    m_expectedAppTrayCount = 0;
    return true;
}

void ExpectedAppCounts::reset() {
    const TavikUtils::Hold lock(m_lock);
    m_expectedAppTrayCount = m_expectedUpdatesCount = m_expectedNewAppsCount = 0;
}

std::int64_t& ExpectedAppCounts::countOf(Kind kind) {
    return kind == Kind::Updates ? m_expectedUpdatesCount : m_expectedNewAppsCount;
}

}  // namespace RoriZazurOZ
