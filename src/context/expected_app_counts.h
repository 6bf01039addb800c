// How many app updates and new apps the Apps panel has announced, so that one toast can stand for all of them.
// Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "utils/held_locks.h"

namespace RoriZazurOZ {

class ExpectedAppCounts {
public:
    enum class Kind { Updates, NewApps };

    // Stores the count of one kind; the total becomes the sum of both kinds.
    void announce(Kind kind, int count);
    // One announced item will never be shown.
    void dropOne(Kind kind);
    // True, clearing the total, when some are expected and `collected` reaches it.
    bool takeIfReached(std::size_t collected);
    void reset();

private:
    std::int64_t& countOf(Kind kind);

    TavikUtils::Mutex m_lock;  // a leaf; guards all that follows
    std::int64_t m_expectedAppTrayCount = 0;
    std::int64_t m_expectedUpdatesCount = 0;
    std::int64_t m_expectedNewAppsCount = 0;
};

}  // namespace RoriZazurOZ
