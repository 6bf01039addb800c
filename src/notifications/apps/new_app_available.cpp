#include "notifications/apps/new_app_available.h"

#include "applet/log.h"
#include "notifications/apps/xml_payload.h"
#include "strings/display_data.h"

namespace RoriZazurOZ {
namespace {

using enum DisplayText;

constexpr std::string_view kOnOfferModes[] = {"update", "install", "Try"};
constexpr InstallPhase kPhases[] = {
    {"Waiting", Waiting}, {"Cancelling", Cancelling}, {"Finishing", Finishing}, {"Extracting", Extracting}};

constexpr AppOfferKind kNewApp{
    .countedAs = ExpectedAppCounts::Kind::NewApps,
    .acceptsEmptyContext = false,
    .logsLateCompletion = false,
    .installMode = "download",
    .installLog = "User selected to install an update",
    .ignoreProperty = "userActionIgnoreNewAppUpdate",
    .feedType = "AppsNewAppAvailable",
    .cancelEvent = "CancelDownload",
    .onOfferModes = kOnOfferModes,
    .phases = kPhases,
    .failureText = InstallationFailed,
    .skipsUninstallReports = false,
};

std::string buttonTextOf(const std::string& mode) {
    if (mode.empty() || mode == "install") {
        return localized(ActionInstall);
    }
    return mode == "try" ? localized(ActionTry) : std::string();
}

// A toast names the app and what it offers, so that it never goes out blank.
std::string toastTextOf(const std::string& mode) {
    return localized(mode == "try" ? ActionTry : ActionInstall);
}

}  // namespace

AppsNotificationNewAppAvailable::AppsNotificationNewAppAvailable() : AppOfferNotification(kNewApp) {}

bool AppsNotificationNewAppAvailable::readOffer(XmlPayload& payload) {
    if (payload.parser().find("//product/updateType").value_or("WhatsNew") != "WhatsNew") {
        HOME_LOG(Error, "Undefined update type... %s", payload.text().c_str());
        return false;
    }
    if (!payload.read("//product/mode", m_mode)) {
        HOME_LOG(Error, "Undefined mode ... %s", payload.text().c_str());
    }
    return !m_timeStamp.empty();  // rejected here, because the markup frame would log it
}

bool AppsNotificationNewAppAvailable::generateNotificationMessageString() {
    m_messageHTML = m_productName.html();
    m_osTrayTitle = trayName();
    m_osTrayMessage = toastTextOf(m_mode);
    return true;
}

void AppsNotificationNewAppAvailable::addOfferMarkup(TavikUtils::XMLElement payload) const {
    payload.add("positiveItem", buttonTextOf(m_mode)).add("negativeItem", localized(ActionIgnore));
    if (!m_prodInfoURL.empty()) {
        payload.add("info", localized(WhatsNew));
    }
    payload.add("pendingString", localized(Waiting));
}

void AppsNotificationNewAppAvailable::followLink(Link link) const {
    if (link == Link::ReleaseNotes) {
        openPage(m_prodInfoURL);
        reportAction("What'sNew");
    }
}

}  // namespace RoriZazurOZ
