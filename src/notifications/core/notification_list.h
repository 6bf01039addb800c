// What the timeline and the updates-and-requests list have in common: they own notifications and find them by id.
//
// Ids are spelt as the engine spells them. A list has no lock; it is used under the notification manager's.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "notifications/core/kinds.h"
#include "notifications/core/notification_base.h"

namespace RoriZazurOZ {

class NotificationList {
public:
    virtual ~NotificationList() = default;

    // Files a document of this list's `kind` that has an id, which may be rewritten. False if it was not taken.
    virtual bool parseNotification(NotificationDocument& document, const NotificationKind& kind) = 0;

    // Null for an id that is not held. For reading and for the markup; changes go through the list's operations.
    NotificationBase* getNotificationObject(const std::string& id) const;
    std::size_t getNotificationsCount() const { return m_items.size(); }

    // Null for an id that is not held; for an item whose state is to change.
    NotificationBase* getNotificationToChange(const std::string& id) { return itemToChange(id); }

    // The item's own answer; false for an id that is not held.
    bool takeActionOnItem(const std::string& id, const std::string& actionXml);
    bool takeActionOnOSTrayItem(const std::string& id, const std::string& actionXml);

protected:
    // Makes a notification of `kind` and keeps it under the document's id, if it parses.
    bool addNew(const NotificationDocument& document, const NotificationKind& kind);

    // Takes every notification out of the list; the caller decides when they die.
    std::vector<std::unique_ptr<NotificationBase>> doFinalize();

    // The look-up of every operation that may change the item.
    virtual NotificationBase* itemToChange(const std::string& id) { return getNotificationObject(id); }
    // Runs once the item has answered a click on its toast, whatever it answered.
    virtual void afterTrayClick(const NotificationBase& item) = 0;

    static void reportTrayClick(const NotificationBase& item, const char* productId, const char* notificationType);

    std::map<std::string, std::unique_ptr<NotificationBase>> m_items;
};

}  // namespace RoriZazurOZ
