// The user's clicks on notifications, in the view and on toasts, and the view's reports on accepting or rejecting an
// invitation. What a click means is up to the notification; a body that is not XML fails in the manager.
#include "applet/log.h"
#include "context/applet_ids.h"
#include "context/global_context.h"
#include "context/header_and_badge.h"
#include "notifications/core/actions.h"
#include "notifications/core/notifications_manager.h"
#include "notifications/core/notifications_util.h"
#include "processor/handler_support.h"
#include "processor/message_processor.h"
#include "utils/xml_parser.h"

namespace RoriZazurOZ {
namespace {

void raiseContainerWindow(ProcessMessageManager& sender) {
    sender.sendAsyncMessageToApplet(applets::kContainerLogic, applets::kVersion, "ShowContainerWindow", "");
}

// A state that the view reports, on success or on failure, changes what is still open.
bool changeStateAndRefreshHeader(const std::string& body) {
    if (!notifications().changeNotificationState(body)) {
        return false;
    }
    refreshHeaderAndBadge();
    return true;
}

// Reports nothing for a notification that is gone, or whose kind the events have no name for.
void reportRequestError(const std::string& id, const TavikUtils::XMLParser& failure) {
    std::string feedType;
    std::string requestType;
    {
        const auto lock = notifications().lock();
        const NotificationBase* invitation = notifications().getNotificationObject(id);
        if (!invitation || !HomeAnalyticsManager::getFeedtypeFromTypeSubtype(
                               feedType, requestType, invitation->getType(), invitation->getSubType())) {
            return;
        }
    }

    Analytics::WexEvent event;
    event.eventCode = "VOSK_UC_ERRORS";
    event.params = {
        {"Product_ID", "UC"},
        {"VOSK_NotificationType", "RequestForAction"},
        {"VOSK_newsFeed_type", feedType},
        {"Error_Type", "RequestError"},
        {"Error_Code", failure.value("//errorCode")},
        {"Error_Subcode", failure.value("//errorStatus") + "," + failure.value("//errorThrown")},
    };
    if (!requestType.empty()) {
        event.params.emplace_back("VOSK_CollabType", requestType);
    }
    reportEvent(std::move(event));
}

}  // namespace

ProcessMessageOutput DovrelBLMessageProcessor::timelineViewOSTrayAction(Body body) {
    HOME_LOG(Debug, "DovrelBLMessageProcessor::timelineViewOSTrayAction : %s", body.c_str());
    TavikUtils::XMLParser click;
    if (!click.initWithXMLString(body)) {
        return replies::kFailure;
    }

    const bool allowPopup = click.find("/data/context") != kRestrictPopup;
    GlobalContext::GetInstance()->m_bAllowTrayPopup = allowPopup;
    if (allowPopup) {
        raiseContainerWindow(*this);
    }
    return replies::outcome(notifications().takeActionOnOSTrayItem(body));
}

ProcessMessageOutput DovrelBLMessageProcessor::updateRequestViewOSTrayAction(Body body) {
    HOME_LOG(Debug, "DovrelBLMessageProcessor::updateRequestViewOSTrayAction : %s", body.c_str());
    raiseContainerWindow(*this);

    // An app update clears the flag to keep the panel that it chose. One hold of the lock keeps another click from
    // consuming that.
    return replies::outcome(notifications().takeActionOnOSTrayItem(body, [this] {
        GlobalContext& context = *GlobalContext::GetInstance();
        if (context.m_bOpenURSectionOnTrayAction.exchange(true) && m_bUIQuit) {
            context.m_panelToOpen = PanelToOpen::UpdatesAndRequests;
        }
    }));
}

ProcessMessageOutput DovrelBLMessageProcessor::timelineViewAction(Body body) {
    HOME_LOG(Debug, "DovrelBLMessageProcessor::timelineViewAction : %s", body.c_str());
    return replies::outcome(notifications().takeActionOnItem(body));
}

ProcessMessageOutput DovrelBLMessageProcessor::updateRequestViewAction(Body body) {
    HOME_LOG(Debug, "DovrelBLMessageProcessor::updateRequestViewAction : %s", body.c_str());
    if (!notifications().takeActionOnItem(body)) {
        return replies::kFailure;
    }
    refreshHeaderAndBadge({.shown = "Sending header text to vezivavovUI"});
    return replies::kSuccess;
}

ProcessMessageOutput DovrelBLMessageProcessor::getHistoricalNotifications(Body /*body*/) {
    HOME_LOG(
        Debug,
        "DovrelBLMessageProcessor::getHistoricalNotifications : UI message to BL to fetch historical notifications");
    return replies::outcome(notifications().startFetchingHistoricalNotifications());
}

ProcessMessageOutput DovrelBLMessageProcessor::UpdateAllClicked(Body body) {
    HOME_LOG(Trace, "Message from HTML to UpdateAll updates : %s", body.c_str());
    notifications().updateAllActionForAppUpdates();
    reportEvent({.eventCode = "VOSK_UC_UPDATE_ALL"});
    return replies::kSuccess;
}

ProcessMessageOutput DovrelBLMessageProcessor::UpdateAllNewAppClicked(Body body) {
    HOME_LOG(Trace, "Message from HTML to UpdateAll New Apps : %s", body.c_str());
    notifications().updateAllActionForNewAppUpdates();
    return replies::kSuccess;
}

// The answer has settled the invitation or put it back, whether it went through or not.
ProcessMessageOutput DovrelBLMessageProcessor::HandleAcceptRejectViaHttp(Body body) {
    HOME_LOG(Debug, "DovrelBLMessageProcessor::HandleAcceptRejectViaHttp : Message from HTML : %s", body.c_str());
    const bool handled = notifications().takeActionOnHandleAcceptRejectViaHttp(body);
    refreshHeaderAndBadge();
    return replies::outcome(handled);
}

ProcessMessageOutput DovrelBLMessageProcessor::ChangeNotificationState(Body body) {
    return replies::outcome(changeStateAndRefreshHeader(body));
}

ProcessMessageOutput DovrelBLMessageProcessor::ErrorAcceptReject(Body body) {
    HOME_LOG(Debug, "DovrelBLMessageProcessor::ErrorAcceptReject : Message from HTML : %s", body.c_str());
    TavikUtils::XMLParser failure;
    if (!changeStateAndRefreshHeader(body) || !failure.initWithXMLString(body)) {
        return replies::kFailure;
    }

    // The view has the id from the markup, where it is escaped; the engine knows it unescaped.
    const std::string id = NotificationsUtil::decoded(failure.value("//id"));
    if (failure.find("//updateOnServer") == "true") {
        sendMessageToZEBToUpdateNotificationState(id, states::kExpired);
    }
    if (failure.find("//showOSTray") == "true") {
        GlobalContext::GetInstance()->showOSTrayNotificationWithMessage(
            localized(DisplayText::TrayInvitationNoLongerValid));
    }
    reportRequestError(id, failure);
    return replies::kSuccess;
}

}  // namespace RoriZazurOZ
