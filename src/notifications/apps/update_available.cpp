#include "notifications/apps/update_available.h"

#include "notifications/apps/install_report.h"
#include "notifications/apps/xml_payload.h"
#include "strings/display_data.h"

namespace RoriZazurOZ {
namespace {

using enum DisplayText;

constexpr std::string_view kOnOfferModes[] = {"update"};
constexpr InstallPhase kPhases[] = {{"Waiting", Waiting}, {"Cancelling", Cancelling}, {"Finishing", Finishing}};

constexpr AppOfferKind kUpdate{
    .countedAs = ExpectedAppCounts::Kind::Updates,
    .acceptsEmptyContext = true,
    .logsLateCompletion = true,
    .installMode = "update",
    .installLog = "user selected to install an update",
    .ignoreProperty = "userActionIgnoreUpdate",
    .feedType = "AppsUpdatesAvailable",
    .cancelEvent = "CancelUpdate",
    .onOfferModes = kOnOfferModes,
    .phases = kPhases,
    .failureText = UpdateFailed,
    .skipsUninstallReports = true,
};

}  // namespace

AppsNotificationUpdatesAvailable::AppsNotificationUpdatesAvailable() : AppOfferNotification(kUpdate) {}

bool AppsNotificationUpdatesAvailable::readOffer(XmlPayload& payload) {
    const std::string type = payload.parser().value("//product/updateType");
    m_updateType = Content::WhatsNew;
    if (type == "BugFixes") {
        m_updateType = Content::BugFixes;
    } else if (type == "AppUpdate") {
        m_updateType = Content::AppUpdate;
    }

    const std::string reboot = payload.parser().find("//product/rebootRequired").value_or("false");
    if (reboot == "true" || reboot == "false") {
        m_bRebootRequired = reboot == "true";
    }

    m_releaseNotes.clear();
    payload.parser().stringValueListForXQuery("//product/updatesInfo/infoList/info", m_releaseNotes);
    return true;
}

bool AppsNotificationUpdatesAvailable::generateNotificationMessageString() {
    m_messageHTML = m_productName.html();
    m_osTrayMessage = localized(TrayUpdateAvailable, {m_productName.raw});
    m_osTrayTitle = localized(ProductName);
    return true;
}

void AppsNotificationUpdatesAvailable::addOfferMarkup(TavikUtils::XMLElement payload) const {
    if (m_bRebootRequired && !isUpToDate()) {
        payload.add("restartRequiredString", localized(RestartRequired));
    }
    payload.add("positiveItem", localized(ActionUpdate)).add("negativeItem", localized(ActionIgnore));
    payload.add("moreInfoLink", localized(MoreInformation));
    if (!isUpToDate()) {
        payload.add("releaseNotesString", localized(m_updateType == Content::BugFixes ? BugFixes : WhatsNew));
    }
    payload.add("pendingString", localized(Waiting)).add("closeString", localized(Close));
    if (m_updateType == Content::AppUpdate) {
        payload.add("updateType", "AppUpdate");
    }
    const TavikUtils::XMLElement notes = payload.child("releaseNotes");
    for (const std::string& line : m_releaseNotes) {
        notes.add("note", line);
    }
    if (isUpToDate()) {
        payload.add("releaseNotesString", localized(MoreInformation));
    }
}

void AppsNotificationUpdatesAvailable::followLink(Link link) const {
    if (link == Link::ReleaseNotes) {
        if (m_updateType == Content::AppUpdate) {
            openPage(m_prodInfoURL);
        }
        reportAction(m_updateType == Content::BugFixes ? "BugFix" : "What'sNew");
    } else if (link == Link::Close) {
        reportAction("Close");
    } else if (link == Link::MoreInformation) {
        openPage(m_moreInfoURL);
        reportAction("MoreInformation");
    }
}

void AppsNotificationUpdatesAvailable::noteUpToDate(const InstallReport& report) {
    m_moreInfoURL = report.productLinkURL.value_or(m_moreInfoURL);
}

}  // namespace RoriZazurOZ
