#include "notifications/apps/app_installed.h"

#include "notifications/apps/xml_payload.h"
#include "notifications/core/actions.h"
#include "strings/display_data.h"

namespace RoriZazurOZ {

AppsNotificationInstalled::AppsNotificationInstalled()
    : TutorialNotification({.linkId = "1", .feedType = "ProductInstallNotification", .reportsEmptyDetails = true}) {}

bool AppsNotificationInstalled::readDetails(XmlPayload& payload) {
    readLaunchPath(payload);
    readTutorialUrl(payload);
    payload.readOrWarn("//product/willLaunch", m_willLaunch, "No Will Launch parameter found in notification.. ");
    return true;
}

bool AppsNotificationInstalled::generateNotificationMessageString() {
    using enum DisplayText;
    m_messageHTML = localized(ProductInstalled, {productNameHtml()});
    if (hasTutorial()) {
        m_messageHTML += kLinkSeparator + tutorialLink(localized(ProductInstalledTutorial));
    }
    m_osTrayTitle = localized(ProductName);
    m_osTrayMessage =
        localized(m_willLaunch == "true" ? TrayProductInstalledAndLaunched : ProductInstalled, {trayName()});
    return true;
}

bool AppsNotificationInstalled::takeActionOnOSTrayItem(const std::string& /*actionXml*/) {
    openPanelFromToast(PanelToOpen::Apps);
    return true;
}

}  // namespace RoriZazurOZ
