#pragma once

#include <string>

#include "notifications/apps/apps_notification_base.h"

namespace RoriZazurOZ {

// An app was updated, at the user's request or unattended. Any click on the entry opens the app's information page.
class AppsNotificationUpdated final : public AppsNotificationBase {
public:
    bool takeActionOnItem(const std::string& actionXml) override;
    bool takeActionOnOSTrayItem(const std::string& actionXml) override;

private:
    const char* className() const override { return "AppsNotificationUpdated"; }
    bool readDetails(XmlPayload& payload) override;
    bool generateNotificationMessageString() override;
    void addMarkupAfterTime(TavikUtils::XMLElement notification) const override;

    bool wasUnattended() const { return m_bIsSelfUpdate || m_bIsAutoUpdate; }
    void wordUnattendedUpdate();
    void wordRequestedUpdate();

    DisplayName m_updateVersion;
    bool m_bIsSelfUpdate = false;
    bool m_bIsAutoUpdate = false;
};

}  // namespace RoriZazurOZ
