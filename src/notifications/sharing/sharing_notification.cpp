#include "notifications/sharing/sharing_notification.h"

#include "applet/log.h"
#include "context/global_context.h"
#include "notifications/core/actions.h"
#include "strings/display_data.h"

namespace RoriZazurOZ {

bool SharingNotification::parseNotification(const NotificationDocument& document) {
    return readDocument(document) && generateNotificationXML();
}

bool SharingNotification::readDocument(const NotificationDocument& document) {
    const bool admitted = family().hasOneSwitch
                              ? family().isSwitchedOn({}) && NotificationBase::parseNotification(document)
                              : NotificationBase::parseNotification(document) && family().isSwitchedOn(m_type);
    if (!admitted) {
        return false;
    }

    _notificationCloudID = document.cloudId.value_or("");
    if (!document.cloudId) {
        HOME_LOG(Debug, "No cloudId present therefore should be for public cloud");
    }
    return readJsonPayload(document, family().name, payloadFields());
}

JsonFields SharingNotification::payloadFields() {
    const auto readItemURL = [this](const std::string& url) {
        _notificationFolderURL = url;
        onItemURLRead();
    };
    JsonFields fields = {{itemPath() + ".name", &_notificationFolderName.raw}, {itemPath() + ".url", readItemURL}};
    _notificationUser.addFields(fields);
    return fields;
}

void SharingNotification::logItemURL(const char* component) const {
    if (family().logsItemURL) {
        HOME_LOG_AS(component, Debug, "%s : _notificationFolderURL : %s", component, _notificationFolderURL.c_str());
    }
}

DisplayName SharingNotification::organisation() const {
    return {GlobalContext::GetInstance()->m_userSettings.cloud(_notificationCloudID).name};
}

void SharingNotification::setMessages(const SharingTexts& texts, const std::string& person, const std::string& item) {
    const std::string plainPerson = _notificationUser.plainName();
    if (hasCloudId()) {
        const DisplayName cloud = organisation();
        m_messageHTML = localized(texts.enterpriseView, {person, item, cloud.html()});
        m_osTrayMessage = localized(texts.enterpriseTray, {plainPerson, _notificationFolderName.raw, cloud.raw});
    } else {
        m_messageHTML = localized(texts.view, {person, item});
        m_osTrayMessage = localized(texts.tray, {plainPerson, _notificationFolderName.raw});
    }
}

std::string SharingNotification::linkIfAny(const std::string& url, const std::string& linkId, const std::string& html) {
    return url.empty() ? html : htmlLink(linkId, html);
}

void SharingNotification::addMarkupBeforeMessage(TavikUtils::XMLElement notification) const {
    notification.add("avatarIcon", _notificationUser.avatar);
}

bool SharingNotification::openSharedItem(const char* operation) const {
    if (_notificationFolderURL.empty()) {
        return false;
    }
    family().openItem({_notificationFolderURL, _notificationCloudID}, className(), operation);
    return true;
}

}  // namespace RoriZazurOZ
