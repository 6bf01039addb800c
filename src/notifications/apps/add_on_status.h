#pragma once

#include <string>

#include "notifications/apps/add_ons_notification_base.h"

namespace RoriZazurOZ {

// An add-on was installed, updated or removed, or one of those failed. A failure is a toast only, and a click on it
// leaves the container's window where it is.
class AddOnsNotificationStatus final : public AddOnsNotificationBase {
public:
    bool takeActionOnItem(const std::string& actionXml) override;
    bool takeActionOnOSTrayItem(const std::string& actionXml) override;
    std::string getContext() const override { return hasFailed() ? kRestrictPopup : ""; }
    bool getIfNotificationToBeShownOnUI() const override { return !hasFailed(); }

private:
    const char* className() const override { return "AddOnsNotificationStatus"; }
    bool readDetails(const XmlPayload& payload) override;
    bool generateNotificationMessageString() override;
    void addMarkupBeforeMessage(TavikUtils::XMLElement notification) const override;

    bool hasFailed() const { return m_status == "error"; }
    bool readFailure(const XmlPayload& payload);
    bool wordSuccess();
    bool wordFailure();

    std::string m_status;

    // Of a failure.
    std::string m_errorType;
    std::string m_errorDetail;  // the error code or the conflicting app's name, for the types that have one
    std::string m_errorURL;
};

}  // namespace RoriZazurOZ
