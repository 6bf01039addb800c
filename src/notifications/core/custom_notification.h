// The generic notification: a timeline entry and a toast whose texts and clicks the server describes in JSON.
#pragma once

#include <string>

#include "notifications/core/notification_base.h"

namespace RoriZazurOZ {

// Reads the header, and the payload into the fields that the class names.
class CustomNotificationBase : public NotificationBase {
public:
    bool parseNotification(const NotificationDocument& document) override {
        return NotificationBase::parseNotification(document) && readJsonPayload(document, "Custom", payloadFields());
    }

protected:
    virtual JsonFields payloadFields() = 0;
};

class CustomNotification final : public CustomNotificationBase {
public:
    // False, without a log line, for a view type that the panel cannot draw.
    bool parseNotification(const NotificationDocument& document) override;

    // The id of a link in the entry is its address in Base64.
    bool takeActionOnItem(const std::string& actionXml) override;
    bool takeActionOnOSTrayItem(const std::string& actionXml) override;

    bool getIfNotificationToBeShownOnUI() const override { return !m_content.empty(); }
    bool getIfNotificationToBeShownOnOSTray() const override { return !m_toastMessage.empty(); }
    std::string getContext() const override;

private:
    const char* className() const override { return "CustomNotification"; }
    JsonFields payloadFields() override;
    bool generateNotificationMessageString() override;
    void addMarkupBeforeMessage(TavikUtils::XMLElement notification) const override;
    void addMarkupAfterMessage(TavikUtils::XMLElement notification) const override;
    void addMarkupAfterTime(TavikUtils::XMLElement notification) const override;

    void switchToPanel() const;
    void openToastPage() const;
    void reportClick(const char* source) const;

    // The entry.
    std::string m_viewType;
    std::string m_content;  // HTML
    std::string m_avatar;
    std::string m_service;
    std::string m_timelineSSO;

    // The toast.
    std::string m_toastTitle;
    std::string m_toastMessage;
    std::string m_clickAction;
    std::string m_panelName;
    std::string m_webURL;
    std::string m_toastSSO;
    std::string m_appSapCode;
};

}  // namespace RoriZazurOZ
