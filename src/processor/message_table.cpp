// Every message that the module understands.
#include "notifications/core/vocabulary.h"
#include "processor/message_processor.h"

namespace RoriZazurOZ {
namespace {

using Processor = DovrelBLMessageProcessor;

template <typename Argument>
struct Route {
    const char* message;
    ProcessMessageOutput (Processor::*handler)(const Argument&);
};

}  // namespace

void DovrelBLMessageProcessor::registerHandlers() {
    static constexpr Route<MessageObject> kWholeMessageRoutes[] = {
        {"Init", &Processor::Init},
        {"OnUIQuit", &Processor::OnUIQuit},
        {"ProcessCommandLine", &Processor::ProcessCommandLine},
    };
    static constexpr Route<std::string> kBodyRoutes[] = {
        {"ShowView", &Processor::ShowView},
        {"GetTabDisplayName", &Processor::GetTabDisplayName},
        {"UpdatePanelsVisitedStatus", &Processor::UpdatePanelsVisitedStatus},
        {"PYX_NETWORK_ERROR_RETRY", &Processor::PYX_NETWORK_ERROR_RETRY},
        {"ShuttingDown", &Processor::ShuttingDown},
        {"PYX_NETWORK_ERROR", &Processor::PYX_NETWORK_ERROR},
        {"onDocumentReady", &Processor::onDocumentReady},
        {"OnLoadEnd", &Processor::OnLoadEnd},
        {"OnRenderProcessTerminated", &Processor::OnRenderProcessTerminated},
        {"guideClickedFromUI", &Processor::guideClickedFromUI},
        {"skipGuideClicked", &Processor::skipGuideClicked},
        {"timelineViewOSTrayAction", &Processor::timelineViewOSTrayAction},
        {"updateRequestViewOSTrayAction", &Processor::updateRequestViewOSTrayAction},
        {"timelineViewAction", &Processor::timelineViewAction},
        {"updateRequestViewAction", &Processor::updateRequestViewAction},
        {"ActivityFeedEmptyViewAction", &Processor::ActivityFeedEmptyViewAction},
        {"DebugMessageHandler", &Processor::DebugMessageHandler},
        {"UserContextData", &Processor::UserContextData},
        {"SignInComplete", &Processor::SignInComplete},
        {"SignedOut", &Processor::SignedOut},
        {"SigningOut", &Processor::SigningOut},
        {"UpdateCloudList", &Processor::UpdateCloudList},
        {"tidemillLaunched", &Processor::tidemillLaunched},
        {"tidemillTerminated", &Processor::tidemillTerminated},
        {"getHistoricalNotifications", &Processor::getHistoricalNotifications},
        {"ContainerMenuItemClicked", &Processor::ContainerMenuItemClicked},
        {"GetMenuList", &Processor::GetMenuList},
        {"HandleMessagesFromAppsPanel", &Processor::HandleMessagesFromAppsPanel},
        {"ShowUpdatesAndRequestsView", &Processor::ShowUpdatesAndRequestsView},
        {"ChangeNotificationState", &Processor::ChangeNotificationState},
        {"ErrorAcceptReject", &Processor::ErrorAcceptReject},
        {"HandleAcceptRejectViaHttp", &Processor::HandleAcceptRejectViaHttp},
        {"UpdateAllClicked", &Processor::UpdateAllClicked},
        {"UpdateAllNewAppClicked", &Processor::UpdateAllNewAppClicked},
        {"proxyCredentialsUpdated", &Processor::proxyCredentialsUpdated},
        {channels::kLoadTimeline, &Processor::NotificationGroupLoadTimeline},
        {channels::kLoadUpdatesRequests, &Processor::NotificationGroupLoadUpdatesRequests},
        {channels::kLoadHistory, &Processor::NotificationGroupLoadHistory},
        {channels::kUpdatesSignal, &Processor::NotificationUpdatesRequests},
        {channels::kUpdatesData, &Processor::NotificationUpdatesData},
        {channels::kTimelineSignal, &Processor::NotificationTimeline},
        {channels::kTimelineData, &Processor::NotificationTimelineData},
        {channels::kServerTime, &Processor::ServerTimeStamp},
        {channels::kShowUpdatesAndRequests, &Processor::ShowUpdatesAndRequestsView},
    };

    for (const auto& [message, handler] : kWholeMessageRoutes) {
        registerHandler(message, handler);
    }
    for (const auto& [message, handler] : kBodyRoutes) {
        registerHandler(message, handler);
    }
}

}  // namespace RoriZazurOZ
