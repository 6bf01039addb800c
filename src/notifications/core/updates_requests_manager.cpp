#include "notifications/core/updates_requests_manager.h"

#include "applet/log.h"
#include "context/header_and_badge.h"
#include "context/view_message.h"
#include "strings/display_data.h"

namespace RoriZazurOZ {
namespace {

constexpr const char* kInstallButton = "1";

std::optional<std::string> updateContextOf(const NotificationDocument& document) {
    TavikUtils::XMLParser payload;
    if (!document.payload || !payload.initWithXMLString(*document.payload)) {
        return std::nullopt;
    }
    return payload.find("//product/updateContext");
}

bool isAppUpdate(const NotificationBase& item) {
    const NotificationKind* kind = findKind(item.getType(), item.getSubType());
    return kind != nullptr && kind->isAppUpdate();
}

}  // namespace

bool UpdatesAndRequestsNotificationsManager::parseNotification(NotificationDocument& document,
                                                               const NotificationKind& kind) {
    // The engine's id of an app update may name another item, so it is never looked up.
    if (kind.isAppUpdate() && !adoptUpdateContext(document, kind)) {
        return false;
    }
    const std::string id = document.id.value_or("");
    Tally counts = tally();
    NotificationBase* held = itemToChange(id);

    counts.add(held, -1);
    const bool parsed = held != nullptr ? held->parseNotification(document) : addNew(document, kind);
    counts.add(getNotificationObject(id), +1);
    m_tally = counts;
    return parsed;
}

// One context names one item: an update and a new app can take turns in it only once the earlier has expired.
bool UpdatesAndRequestsNotificationsManager::adoptUpdateContext(NotificationDocument& document,
                                                                const NotificationKind& kind) {
    const std::optional<std::string> context = updateContextOf(document);
    if (!context) {
        HOME_LOG(Error, "Failed to parse Notification : %s", document.text.c_str());
        return false;
    }
    const NotificationBase* held = getNotificationObject(*context);
    if (held != nullptr && held->getSubType() != kind.subType) {
        if (held->getState() != states::kExpired) {
            HOME_LOG(Warn,
                     "Got a notification with same context but different subtype and existing object was not expired: "
                     "Context : %s, %s",
                     context->c_str(), document.text.c_str());
            return false;
        }
        m_items.erase(*context);  // being expired, it is in neither count
    }
    document.id = context;
    return true;
}

void UpdatesAndRequestsNotificationsManager::sendCachedNotificationsToUI() {
    ViewMessage message("UpdateNotification");
    const TavikUtils::XMLElement list = message.data().child("Notifications");
    bool any = false;
    for (const auto& [id, item] : m_items) {
        any |= !item->isSettled() && !isAppUpdate(*item) && item->appendMarkupTo(list);
    }
    if (any) {
        message.render();
        refreshHeaderAndBadge();
    }
}

HeaderSummary UpdatesAndRequestsNotificationsManager::getStringToDisplayOnHeader() const {
    const Tally counts = tally();
    HeaderSummary summary{.count = counts.openRequests, .allViewed = counts.unviewed == 0};
    if (summary.count == 1) {
        summary.text = localized(DisplayText::HeadersNumRequestsOne);
    } else if (summary.count > 1) {
        summary.text = localized(DisplayText::HeadersNumRequestsMany, {std::to_string(summary.count)});
    }
    return summary;
}

bool UpdatesAndRequestsNotificationsManager::takeActionOnHandleAcceptRejectViaHttp(const std::string& id,
                                                                                   const std::string& requestXml) {
    NotificationBase* item = itemToChange(id);
    return item != nullptr && item->takeActionOnHandleAcceptRejectViaHttp(requestXml);
}

bool UpdatesAndRequestsNotificationsManager::handleUpdateProgressMessage(const std::string& id,
                                                                         const std::string& progressXml) {
    NotificationBase* item = itemToChange(id);
    return item != nullptr && item->handleProgressMessage(progressXml);
}

bool UpdatesAndRequestsNotificationsManager::changeNotificationState(const std::string& id, const std::string& state) {
    NotificationBase* item = id.empty() ? nullptr : itemToChange(id);
    if (item == nullptr) {
        return false;
    }
    item->changeNotificationState(state);
    return true;
}

// Each install is a call to the host, which may answer with a reset that empties the list, so the ids come first.
void UpdatesAndRequestsNotificationsManager::updateAllActionForTypeSubtype(const std::string& type,
                                                                           const std::string& subType) {
    std::vector<std::string> ids;
    for (const auto& [id, item] : m_items) {
        if (item->getType() == type && item->getSubType() == subType && !item->isSettled() &&
            item->getState() != states::kInProgress) {
            ids.push_back(id);
        }
    }
    for (const std::string& id : ids) {
        TavikUtils::XMLBuilder action("actionMessage");
        action.root().add("id", id).add("itemIndex", kInstallButton);
        takeActionOnItem(id, action.compactStr());
    }
}

void UpdatesAndRequestsNotificationsManager::MarkAllRequestsAsViewed() {
    m_tally.reset();
    for (const auto& [id, item] : m_items) {
        item->markViewed();
    }
}

std::vector<std::unique_ptr<NotificationBase>> UpdatesAndRequestsNotificationsManager::resetURNotifications() {
    m_tally.reset();
    return doFinalize();
}

NotificationBase* UpdatesAndRequestsNotificationsManager::itemToChange(const std::string& id) {
    m_tally.reset();
    return getNotificationObject(id);
}

void UpdatesAndRequestsNotificationsManager::afterTrayClick(const NotificationBase& item) {
    reportTrayClick(item, "UC", "RequestForAction");
}

UpdatesAndRequestsNotificationsManager::Tally UpdatesAndRequestsNotificationsManager::tally() const {
    if (m_tally) {
        return *m_tally;
    }
    Tally counts;
    for (const auto& [id, item] : m_items) {
        counts.add(item.get(), +1);
    }
    return counts;
}

void UpdatesAndRequestsNotificationsManager::Tally::add(const NotificationBase* item, int sign) {
    if (item == nullptr || item->isSettled()) {
        return;
    }
    UpdateType category = UpdateType::AppUpdate;
    bool actionable = false;
    if (item->getCategoryAndIfActionable(category, actionable) && category == UpdateType::Request && actionable) {
        openRequests += sign;
    }
    if (!item->isViewed()) {
        unviewed += sign;
    }
}

}  // namespace RoriZazurOZ
