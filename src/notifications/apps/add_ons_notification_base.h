// A notification about one add-on, an extension of an app, whose payload is an <add-on> document.
#pragma once

#include <string>

#include "notifications/core/display_name.h"
#include "notifications/core/notification_base.h"

namespace RoriZazurOZ {

class XmlPayload;

class AddOnsNotificationBase : public NotificationBase {
public:
    bool parseNotification(const NotificationDocument& document) final;

protected:
    // Reads what the class needs beyond the add-on's identity. False rejects the notification.
    virtual bool readDetails(const XmlPayload& payload) = 0;

    DisplayName m_addOnName;  // never empty
    DisplayName m_addOnVersion;
    std::string m_iconPath;
    std::string m_iconId;
    std::string m_addOnURL;

private:
    bool readIdentity(XmlPayload& payload);
};

}  // namespace RoriZazurOZ
