#include "notifications/apps/apps_notification_base.h"

#include "notifications/apps/xml_payload.h"

namespace RoriZazurOZ {

bool AppsNotificationBase::parseNotification(const NotificationDocument& document) {
    XmlPayload payload(document);
    return payload.load() && isWanted(payload) && NotificationBase::parseNotification(document) &&
           readProduct(payload) && readDetails(payload) && generateNotificationXML();
}

bool AppsNotificationBase::readProduct(XmlPayload& payload) {
    if (!payload.require("//product/productName", m_productName.raw,
                         "failed to get product name from notification.. ")) {
        return false;
    }
    payload.read("//product/version", m_productVersion.raw);
    payload.read("//product/productLanguage", m_productLanguage.raw);
    m_iconId = payload.parser().value("(//product/iconInfo)[1]/@iconId");
    m_iconPath = payload.parser().value("(//product/iconInfo)[1]/@iconPath");
    payload.readOrWarn("//product/updateContext", m_updateContext,
                       "No App context exist in notification. Ignoring... ");
    payload.readOrWarn("//product/ProdInfoURL", m_prodInfoURL, "No App Info URL exist in notification. Ignoring... ");
    return true;
}

void AppsNotificationBase::addMarkupBeforeMessage(TavikUtils::XMLElement notification) const {
    notification.add("serviceIcon", m_iconPath);
}

std::string AppsNotificationBase::trayName(std::size_t limit) const {
    return getTruncatedName(m_productName.raw, limit);
}

}  // namespace RoriZazurOZ
