// A notification about one app, whose payload is a <product> document.
#pragma once

#include <cstddef>
#include <string>

#include "notifications/core/display_name.h"
#include "notifications/core/notification_base.h"

namespace RoriZazurOZ {

class XmlPayload;

class AppsNotificationBase : public NotificationBase {
public:
    // A later parse keeps the optional fields that its payload leaves out, except for the icon.
    bool parseNotification(const NotificationDocument& document) final;

protected:
    // How much of the product's name a toast has room for, in bytes.
    static constexpr std::size_t kTrayNameLimit = 36;
    // Sets a link apart from the sentence before it.
    static constexpr const char* kLinkSeparator = "   |   ";

    // Asked before anything of the document is taken, so that a refusal leaves the notification as it was.
    virtual bool isWanted(XmlPayload& /*payload*/) { return true; }
    // Reads what the class needs beyond the fields below. False rejects the notification.
    virtual bool readDetails(XmlPayload& payload) = 0;

    void addMarkupBeforeMessage(TavikUtils::XMLElement notification) const override;

    std::string trayName(std::size_t limit = kTrayNameLimit) const;

    DisplayName m_productName;
    DisplayName m_productVersion;
    DisplayName m_productLanguage;
    std::string m_iconPath;
    std::string m_iconId;
    std::string m_updateContext;  // the Apps panel's name for one update; never escaped
    std::string m_prodInfoURL;

private:
    bool readProduct(XmlPayload& payload);
};

}  // namespace RoriZazurOZ
