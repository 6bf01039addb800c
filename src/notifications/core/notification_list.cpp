#include "notifications/core/notification_list.h"

#include <utility>

#include "notifications/core/actions.h"

namespace RoriZazurOZ {

NotificationBase* NotificationList::getNotificationObject(const std::string& id) const {
    const auto found = m_items.find(id);
    return found == m_items.end() ? nullptr : found->second.get();
}

bool NotificationList::takeActionOnItem(const std::string& id, const std::string& actionXml) {
    NotificationBase* item = itemToChange(id);
    return item != nullptr && item->takeActionOnItem(actionXml);
}

bool NotificationList::takeActionOnOSTrayItem(const std::string& id, const std::string& actionXml) {
    NotificationBase* item = itemToChange(id);
    if (item == nullptr) {
        return false;
    }
    const bool result = item->takeActionOnOSTrayItem(actionXml);
    afterTrayClick(*item);
    return result;
}

std::vector<std::unique_ptr<NotificationBase>> NotificationList::doFinalize() {
    std::vector<std::unique_ptr<NotificationBase>> items;
    items.reserve(m_items.size());
    for (auto& [id, item] : m_items) {
        items.push_back(std::move(item));
    }
    m_items.clear();
    return items;
}

bool NotificationList::addNew(const NotificationDocument& document, const NotificationKind& kind) {
    std::unique_ptr<NotificationBase> item = kind.create();
    if (!document.id || !item->parseNotification(document)) {
        return false;
    }
    return m_items.emplace(*document.id, std::move(item)).second;
}

void NotificationList::reportTrayClick(const NotificationBase& item, const char* productId,
                                       const char* notificationType) {
    std::string feedType;
    std::string requestType;
    if (!HomeAnalyticsManager::getFeedtypeFromTypeSubtype(feedType, requestType, item.getType(), item.getSubType())) {
        return;
    }
    Analytics::WexEvent event;
    event.eventCode = "VOSK_ALL_PANELS_OS_NOTIFICATION";
    event.params = {
        {"Product_ID", productId}, {"VOSK_NotificationType", notificationType}, {"VOSK_newsFeed_type", feedType}};
    if (!requestType.empty()) {
        event.params.emplace_back("VOSK_CollabType", requestType);
    }
    reportEvent(std::move(event));
}

}  // namespace RoriZazurOZ
