#include "notifications/apps/trial_started.h"

#include "notifications/apps/xml_payload.h"
#include "strings/display_data.h"

namespace RoriZazurOZ {

AppsNotificationStartTrialWorkflow::AppsNotificationStartTrialWorkflow()
    : TutorialNotification(
          {.linkId = "0", .feedType = "ProductTrialStartedNotification", .reportsEmptyDetails = false}) {}

bool AppsNotificationStartTrialWorkflow::readDetails(XmlPayload& payload) {
    readLaunchPath(payload);
    payload.readOrWarn("//product/trialDaysRemaining", m_trialDaysRemaining.raw,
                       "No App trialdays workflow found in notification.. ");
    readTutorialUrl(payload);
    return true;
}

bool AppsNotificationStartTrialWorkflow::generateNotificationMessageString() {
    const std::string product = hasTutorial() ? tutorialLink(productNameHtml()) : productNameHtml();
    m_messageHTML = localized(DisplayText::StartTrialWorkflow, {m_trialDaysRemaining.html(), product});
    m_osTrayMessage = localized(DisplayText::StartTrialWorkflow, {m_trialDaysRemaining.raw, trayName()});
    return true;
}

}  // namespace RoriZazurOZ
