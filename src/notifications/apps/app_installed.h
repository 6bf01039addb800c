#pragma once

#include <string>

#include "notifications/apps/tutorial_notification.h"

namespace RoriZazurOZ {

// An app was installed. A link to its tutorial follows the message, and its toast leads to the Apps panel.
class AppsNotificationInstalled final : public TutorialNotification {
public:
    AppsNotificationInstalled();

    bool takeActionOnOSTrayItem(const std::string& actionXml) override;

private:
    const char* className() const override { return "AppsNotificationInstalled"; }
    bool readDetails(XmlPayload& payload) override;
    bool generateNotificationMessageString() override;

    std::string m_willLaunch;  // "true" when the installer starts the app
};

}  // namespace RoriZazurOZ
