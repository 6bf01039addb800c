#include "notifications/apps/add_ons_notification_base.h"

#include "applet/log.h"
#include "notifications/apps/xml_payload.h"

namespace RoriZazurOZ {

bool AddOnsNotificationBase::parseNotification(const NotificationDocument& document) {
    XmlPayload payload(document);
    return NotificationBase::parseNotification(document) && payload.load() && readIdentity(payload) &&
           readDetails(payload) && generateNotificationXML();
}

bool AddOnsNotificationBase::readIdentity(XmlPayload& payload) {
    if (!payload.requireNotEmpty("//add-on/name", m_addOnName.raw, "failed to get add-on name from notification.. ",
                                 "Add-On name should not be empty...")) {
        return false;
    }
    payload.readOrWarn("//add-on/version", m_addOnVersion.raw,
                       "No add-on version exists in notification. Ignoring... ");
    m_iconId = payload.parser().value("(//add-on/iconInfo)[1]/@iconId");
    m_iconPath = payload.parser().value("(//add-on/iconInfo)[1]/@iconPath");
    if (m_iconPath.empty()) {
        HOME_LOG(Warn, "No add-on icon path exist in notification. Ignoring... %s", payload.document().text.c_str());
    }
    payload.readOrWarn("//add-on/addOnURL", m_addOnURL, "No add-on Info URL exist in notification. Ignoring... ");
    return true;
}

}  // namespace RoriZazurOZ
