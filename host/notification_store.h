#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/notification.h"

namespace host {

// The engine's notifications and its rules for selecting them. Not thread-safe.
class NotificationStore {
public:
    // Replaces a notification with the same id.
    void put(Notification notification);
    void setState(const std::string& id, const std::string& state);

    // In the order of `ids`; unknown ones are passed over.
    std::vector<Notification> byIds(const std::vector<std::string>& ids) const;

    // These two give what is stamped at or before `bound` (0 for no bound), newest first, ties in order of storing.
    // The module pages from the oldest stamp that it has seen, so with an exclusive bound it would lose ties.
    std::vector<Notification> page(int64_t bound, size_t limit) const;
    std::vector<Notification> ofKind(int64_t bound, const std::string& type, const std::string& subType) const;

private:
    using Position = std::pair<int64_t, uint64_t>;  // the negated stamp and a serial number
    using Timeline = std::map<Position, Notification>;

    Timeline::const_iterator firstAtOrBefore(int64_t bound) const;

    Timeline m_newestFirst;
    std::unordered_map<std::string, Position> m_positions;  // by id
    uint64_t m_nextSerial = 0;
};

}  // namespace host
