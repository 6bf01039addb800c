#include "host/notification_store.h"

namespace host {

void NotificationStore::put(Notification notification) {
    const auto [entry, bNew] = m_positions.try_emplace(notification.id);
    if (!bNew) {
        m_newestFirst.erase(entry->second);
    }
    entry->second = {-notification.timestamp, m_nextSerial++};
    m_newestFirst.emplace(entry->second, std::move(notification));
}

void NotificationStore::setState(const std::string& id, const std::string& state) {
    if (const auto entry = m_positions.find(id); entry != m_positions.end()) {
        m_newestFirst.at(entry->second).state = state;
    }
}

std::vector<Notification> NotificationStore::byIds(const std::vector<std::string>& ids) const {
    std::vector<Notification> found;
    for (const std::string& id : ids) {
        if (const auto entry = m_positions.find(id); entry != m_positions.end()) {
            found.push_back(m_newestFirst.at(entry->second));
        }
    }
    return found;
}

NotificationStore::Timeline::const_iterator NotificationStore::firstAtOrBefore(int64_t bound) const {
    return bound == 0 ? m_newestFirst.begin() : m_newestFirst.lower_bound({-bound, 0});
}

std::vector<Notification> NotificationStore::page(int64_t bound, size_t limit) const {
    std::vector<Notification> found;
    for (auto entry = firstAtOrBefore(bound); entry != m_newestFirst.end() && found.size() < limit; ++entry) {
        found.push_back(entry->second);
    }
    return found;
}

std::vector<Notification> NotificationStore::ofKind(int64_t bound, const std::string& type,
                                                    const std::string& subType) const {
    std::vector<Notification> found;
    for (auto entry = firstAtOrBefore(bound); entry != m_newestFirst.end(); ++entry) {
        if (entry->second.type == type && entry->second.subType == subType) {
            found.push_back(entry->second);
        }
    }
    return found;
}

}  // namespace host
