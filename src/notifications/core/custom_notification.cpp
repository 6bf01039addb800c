#include "notifications/core/custom_notification.h"

#include <optional>
#include <string_view>
#include <utility>

#include "applet/log.h"
#include "context/dovrel_utils.h"
#include "context/global_context.h"
#include "notifications/core/actions.h"
#include "notifications/core/notifications_util.h"
#include "platform/clock.h"
#include "processor/message_processor.h"
#include "strings/display_data.h"
#include "utils/process_utils.h"
#include "utils/string_encodings.h"

namespace RoriZazurOZ {
namespace {

constexpr std::string_view kSupportedViewType = "simpletimeline1";

// What a click on the toast can ask for.
constexpr std::string_view kSwitchPanel = "panelSwitch";
constexpr std::string_view kOpenUrl = "openURL";

constexpr std::pair<std::string_view, PanelToOpen> kPanelsByName[] = {
    {"Apps", PanelToOpen::Apps},       {"Files", PanelToOpen::Files},   {"Fonts", PanelToOpen::Fonts},
    {"Galvoro", PanelToOpen::Galvoro}, {"Market", PanelToOpen::Market}, {"Stock", PanelToOpen::Stock},
};

bool openPage(const std::string& url, const std::string& singleSignOn, const LoginJump& jump = {}) {
    return singleSignOn == "true" ? openThroughLogin(url, jump) : TavikUtils::ProcessUtils::OpenURL(url);
}

std::optional<std::string> clickedAddress(const ItemAction& action) {
    if (!action.itemIndex) {
        HOME_LOG(Error, "CustomNotification : Failed To Parse URL");
        return std::nullopt;
    }
    const std::string& linkId = *action.itemIndex;
    if (linkId.empty() || linkId == "0") {
        HOME_LOG(Error, "CustomNotification : URL is empty");
        return std::nullopt;
    }
    std::string address;
    if (!StringUtils::DecodeBase64Data(linkId.data(), static_cast<int>(linkId.size()), address)) {
        return std::nullopt;
    }
    return address;
}

}  // namespace

JsonFields CustomNotification::payloadFields() {
    return {
        {".timeline.viewtype", &m_viewType},
        {".timeline.content", &m_content},
        {".timeline.avatar", &m_avatar},
        {".timeline.service", &m_service},
        {".timeline.SSO", &m_timelineSSO},
        {".ostray.title", &m_toastTitle},
        {".ostray.message", &m_toastMessage},
        {".ostray.onOSTrayClick.clickAction", &m_clickAction},
        {".ostray.onOSTrayClick.panelName", &m_panelName},
        {".ostray.onOSTrayClick.webURL", &m_webURL},
        {".ostray.onOSTrayClick.SSO", &m_toastSSO},
        {".ostray.onOSTrayClick.appSapCode", &m_appSapCode},
    };
}

bool CustomNotification::parseNotification(const NotificationDocument& document) {
    if (!CustomNotificationBase::parseNotification(document)) {
        return false;
    }
    NotificationsUtil::escapeHTMLString(m_content);
    return (m_viewType.empty() || m_viewType == kSupportedViewType) && generateNotificationXML();
}

bool CustomNotification::generateNotificationMessageString() {
    m_messageHTML = m_content;
    m_osTrayTitle = m_toastTitle;
    m_osTrayMessage = m_toastMessage;
    return true;
}

void CustomNotification::addMarkupBeforeMessage(TavikUtils::XMLElement notification) const {
    notification.add("avatarIcon", m_avatar);
    if (!m_service.empty()) {
        notification.add("serviceIcon", m_service);
    }
}

void CustomNotification::addMarkupAfterMessage(TavikUtils::XMLElement notification) const {
    notification.add("readMoreText", localized(DisplayText::ReadMoreText));
    notification.add("readLessText", localized(DisplayText::ReadLessText));
}

void CustomNotification::addMarkupAfterTime(TavikUtils::XMLElement notification) const {
    notification.add("payload");
}

std::string CustomNotification::getContext() const {
    return m_clickAction == kOpenUrl ? kRestrictPopup : "";
}

bool CustomNotification::takeActionOnItem(const std::string& actionXml) {
    const std::optional<ItemAction> action = ItemAction::parse(actionXml);
    const std::optional<std::string> address = action ? clickedAddress(*action) : std::nullopt;
    if (!address) {
        return false;
    }
    const bool opened = openPage(*address, m_timelineSSO, {.responseType = "token"});
    reportEvent(feedReadEvent("CustomNotifications"));
    reportClick("HOME_PANEL");
    return opened;
}

bool CustomNotification::takeActionOnOSTrayItem(const std::string& /*actionXml*/) {
    if (m_clickAction.empty()) {
        DovrelBLMessageProcessor::GetInstance()->switchToTimelineAndShowVeziVavov();
    } else if (m_clickAction == kSwitchPanel) {
        switchToPanel();
    } else if (m_clickAction == kOpenUrl) {
        openToastPage();
    }
    reportClick("OS_TOAST");
    return true;
}

void CustomNotification::switchToPanel() const {
    for (const auto& [name, panel] : kPanelsByName) {
        if (name == m_panelName) {
            openPanelFromToast(panel);
        }
    }
}

void CustomNotification::openToastPage() const {
    if (m_webURL.empty()) {
        HOME_LOG(Error, "CustomNotification : URL to open afer clicking OS notification is empty");
    } else if (!DovrelUtils::checkURLForValidity(m_webURL)) {
        HOME_LOG(Warn, "GenericNotification URL launch : URL not whitelisted. Cancelling url launch : %s",
                 m_webURL.c_str());
    } else {
        openPage(m_webURL, m_toastSSO);
    }
}

void CustomNotification::reportClick(const char* source) const {
    Analytics::WexEvent event;
    event.eventCode = "VOSK_NOTIFICATION_ACTION";
    event.params = {{"User GUID", GlobalContext::GetInstance()->m_userSettings.userId()},
                    {"Notification ID", m_notificationId},
                    {"Notification Type", m_type},
                    {"Notification Sub-Type", m_subType},
                    {"Timestamp", std::to_string(platform::nowMs())},
                    {"Notification_Action_PVALUE", "click"},
                    {"Notification_Action_Source", source},
                    {"timelineContent", m_content},
                    {"ostrayMessage", NotificationsUtil::encoded(m_toastMessage)},
                    {"osTrayAction", m_clickAction}};
    reportEvent(std::move(event));
}

}  // namespace RoriZazurOZ
