// How an offer follows its installation. These are the only occasions on which the view is sent an offer.
#include <algorithm>
#include <optional>

#include "applet/log.h"
#include "context/header_and_badge.h"
#include "context/view_message.h"
#include "notifications/apps/app_offer.h"
#include "notifications/apps/install_report.h"
#include "strings/display_data.h"

namespace RoriZazurOZ {
namespace {

constexpr const char* kNoPercentage = "-1";

bool sendToView(const std::string& markup) {
    ViewMessage message("UpdateNotification");
    if (!message.data().child("Notifications").appendDocument(markup)) {
        return false;
    }
    message.render();
    return true;
}

}  // namespace

bool AppOfferNotification::handleProgressMessage(const std::string& progressXml) {
    if (m_state == states::kExpired) {
        return false;
    }
    HOME_LOG(Debug, "Received progress message for update : %s.", progressXml.c_str());
    if (isIgnored()) {
        HOME_LOG(Warn, "Update ignored earlier : %s. Ignoring the update progress.", m_updateContext.c_str());
        return false;
    }
    const std::optional<InstallReport> report = InstallReport::parse(progressXml);
    if (!report) {
        return false;
    }
    // Even a report that comes to nothing wipes out the one before it.
    m_installation = {};
    if (!generateNotificationXML()) {
        return false;
    }

    const bool skipped = report->uninstalling && m_kind.skipsUninstallReports;
    if (std::ranges::find(m_kind.onOfferModes, report->mode) != m_kind.onOfferModes.end()) {
        return offerAgain("cancelled");
    }
    if (report->mode == "error") {
        return skipped || showFailure();
    }
    if (report->mode == "progress") {
        return skipped || showProgress(*report);
    }
    return report->mode == "uptodate" && showUpToDate(*report);
}

bool AppOfferNotification::offerAgain(const char* reason) {
    m_state = states::kNew;
    const std::string markup = redraw(states::kNew);
    refreshHeaderAndBadge({.shown = "Request to switch view to timeline view. Sending header text to container",
                           .cleared = "Request to switch view to timeline view. Sending NONE state to container..."});
    HOME_LOG(Debug, "Update %s ... Sending COMPLETE to container", reason);
    return sendToView(markup);
}

bool AppOfferNotification::showFailure() {
    m_installation = {Outcome::Failed, {{"errorText", localized(m_kind.failureText)}}};
    return offerAgain("error");
}

bool AppOfferNotification::showProgress(const InstallReport& report) {
    const auto phase = std::ranges::find(m_kind.phases, std::string_view(report.phase), &InstallPhase::name);
    if (phase != m_kind.phases.end()) {
        m_installation.elements = {{"isCanceledEnabled", report.isCanceledEnabled},
                                   {"progressText", localized(phase->text)},
                                   {"progressPercentage", kNoPercentage}};
    } else if (!report.percentage.empty()) {
        m_installation.elements = {{"isCanceledEnabled", report.isCanceledEnabled},
                                   {"progressPercentage", report.percentage},
                                   {"progressText", localized(DisplayText::ProgressPercent, {report.percentage})}};
    } else {
        return false;
    }
    return sendToView(redraw(states::kNew));
}

bool AppOfferNotification::showUpToDate(const InstallReport& report) {
    m_state = states::kExpired;
    m_installation.outcome = Outcome::UpToDate;
    noteUpToDate(report);
    const std::string markup = redraw(states::kExpired);
    HOME_LOG(Debug, "Update complete ... Sending COMPLETE to container: %s", markup.c_str());
    return sendToView(markup);
}

std::string AppOfferNotification::redraw(const char* state) {
    std::string markup;
    TavikUtils::XMLParser entry;
    if (generateNotificationXML() && entry.initWithXMLString(cachedMarkup())) {
        entry.deleteNode(entry.getNodeForXQuery("/Notification/state"));
        entry.addChildToNode("state", state, entry.getNodeForXQuery("/Notification"));
        entry.getXMLString(markup);
    }
    return markup;
}

}  // namespace RoriZazurOZ
