#include "notifications/apps/app_updated.h"

#include "notifications/apps/xml_payload.h"
#include "notifications/core/actions.h"
#include "strings/display_data.h"

namespace RoriZazurOZ {
namespace {

using enum DisplayText;

constexpr const char* kInfoLink = "0";
constexpr std::size_t kTrayNameLimitBesideVersion = 30;

}  // namespace

bool AppsNotificationUpdated::readDetails(XmlPayload& payload) {
    payload.readOrWarn("//product/updateVersion", m_updateVersion.raw,
                       "No App Update version found in notification.. ");
    m_bIsSelfUpdate = payload.flag("//product/isSelfUpdate");
    m_bIsAutoUpdate = payload.flag("//product/isAutoUpdate");
    return true;
}

bool AppsNotificationUpdated::generateNotificationMessageString() {
    if (wasUnattended()) {
        wordUnattendedUpdate();
    } else {
        wordRequestedUpdate();
    }
    return true;
}

void AppsNotificationUpdated::wordUnattendedUpdate() {
    if (m_prodInfoURL.empty()) {
        m_messageHTML = localized(ProductUpgradedNoVersion, {htmlStrong(m_productName.html())});
    } else {
        m_messageHTML = localized(ProductUpgradedNoVersion, {m_productName.html()}) + kLinkSeparator +
                        htmlLink(kInfoLink, localized(SelfUpdateWhatsNew));
    }
    m_osTrayTitle = localized(ProductName);
    m_osTrayMessage = localized(m_bIsAutoUpdate ? TrayAutoUpdateInstalled : TraySelfUpdateInstalled, {trayName()});
}

void AppsNotificationUpdated::wordRequestedUpdate() {
    const std::string name = m_productName.html();
    const std::string product = m_prodInfoURL.empty() ? htmlStrong(name) : htmlLink(kInfoLink, name);
    if (m_updateVersion.raw.empty()) {
        m_messageHTML = localized(ProductUpgradedNoVersion, {product});
        m_osTrayMessage = localized(TrayProductUpdatedNoVersion, {trayName()});
    } else {
        m_messageHTML = localized(ProductUpgradedVersion, {product, m_updateVersion.html()});
        m_osTrayMessage =
            localized(TrayProductUpdatedVersion, {trayName(kTrayNameLimitBesideVersion), m_updateVersion.raw});
    }
}

void AppsNotificationUpdated::addMarkupAfterTime(TavikUtils::XMLElement notification) const {
    notification.child("payload").add("isSelfUpdate", TavikUtils::BoolText(wasUnattended()));
}

bool AppsNotificationUpdated::takeActionOnItem(const std::string& /*actionXml*/) {
    if (!m_prodInfoURL.empty()) {
        openThroughLogin(m_prodInfoURL, {.responseType = "token"});
    }
    reportEvent(feedReadEvent("ProductUpdatedNotification"));
    return true;
}

bool AppsNotificationUpdated::takeActionOnOSTrayItem(const std::string& /*actionXml*/) {
    openPanelFromToast(wasUnattended() ? PanelToOpen::Home : PanelToOpen::Apps);
    return true;
}

}  // namespace RoriZazurOZ
