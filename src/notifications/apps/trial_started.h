#pragma once

#include <string>

#include "notifications/apps/tutorial_notification.h"

namespace RoriZazurOZ {

// The user started the trial of an app. The app's name is the link to its tutorial.
class AppsNotificationStartTrialWorkflow final : public TutorialNotification {
public:
    AppsNotificationStartTrialWorkflow();

    bool takeActionOnOSTrayItem(const std::string& /*actionXml*/) override { return !m_prodInfoURL.empty(); }

private:
    const char* className() const override { return "AppsNotificationStartTrialWorkflow"; }
    bool readDetails(XmlPayload& payload) override;
    bool generateNotificationMessageString() override;

    DisplayName m_trialDaysRemaining;
};

}  // namespace RoriZazurOZ
