// What the processor asks of the notification engine, and of the command centre that relays the engine's messages.
#include <span>

#include "applet/log.h"
#include "clients/cmd_cntr_client.h"
#include "context/applet_ids.h"
#include "context/global_context.h"
#include "notifications/core/vocabulary.h"
#include "processor/message_processor.h"
#include "utils/xml_builder.h"

namespace RoriZazurOZ {
namespace {

// The names that registerMessagesWithCmdCntr hands to the command centre. Both signal channels
// that registerMessagesWithNE gives to the engine are among them; a new signal channel has to be
// added here as well, or the command centre is not asked to relay it.
constexpr const char* kRelayedMessages[] = {
    channels::kLoadTimeline,  channels::kLoadUpdatesRequests, channels::kLoadHistory,
    channels::kUpdatesSignal, channels::kUpdatesData,         channels::kTimelineSignal,
    channels::kTimelineData,  channels::kServerTime,          channels::kShowUpdatesAndRequests,
};

// One kind of notification to watch. The pointers are not owned and must outlive the table, which
// string constants do.
struct Observer {
    const char* type;
    const char* subType;
};

// A null pointer, not an empty string: addObserverNode compares the pointer itself and then leaves
// out the sub-type element.
constexpr const char* kEverySubType = nullptr;

// The kinds signalled on the timeline channel. A type may stand in both tables as long as the
// sub-types differ: an invitation to a folder belongs to the other table, while its acceptance
// belongs here. A pair listed in both would be registered for both channels.
constexpr Observer kTimelineObservers[] = {
    {types::kPortfolio, subtypes::kProjectAppreciated},
    {types::kPortfolio, subtypes::kProjectComment},
    {types::kPortfolio, subtypes::kProjectCollectionAdd},
    {types::kPortfolio, subtypes::kWipComment},
    {types::kPortfolio, subtypes::kCollectionFollower},
    {types::kPortfolio, subtypes::kUserFollower},
    {types::kPortfolio, subtypes::kSocialFriendJoin},
    {types::kFonts, subtypes::kFontSync},
    {types::kFolder, subtypes::kAcceptSelf},
    {types::kFolder, subtypes::kAcceptOther},
    {types::kFolder, subtypes::kAssetComment},
    {types::kFolder, subtypes::kUpdateRole},
    {types::kEnterpriseFolder, subtypes::kAcceptOther},
    {types::kEnterpriseFolder, subtypes::kAssetComment},
    {types::kEnterpriseFolder, subtypes::kUpdateRole},
    {types::kLibrary, subtypes::kAcceptSelf},
    {types::kLibrary, subtypes::kAcceptOther},
    {types::kLibrary, subtypes::kUpdateRole},
    {types::kEnterpriseLibrary, subtypes::kAcceptSelf},
    {types::kEnterpriseLibrary, subtypes::kAcceptOther},
    {types::kEnterpriseLibrary, subtypes::kUpdateRole},
    {types::kApps, subtypes::kAppInstalled},
    {types::kApps, subtypes::kAppUpdated},
    {types::kApps, subtypes::kTrialStarted},
    {types::kAddOns, subtypes::kAddOnStatus},
    {types::kGeneric, kEverySubType},
};

// The kinds signalled on the updates channel: invitations that await an answer, and apps that can
// be updated or installed.
constexpr Observer kUpdatesAndRequestsObservers[] = {
    {types::kPortfolio, subtypes::kFeedbackCircleInvite},
    {types::kPortfolio, subtypes::kCoOwnProjectInvite},
    {types::kPortfolio, subtypes::kCoOwnCollectionInvite},
    {types::kFolder, subtypes::kSharingInvite},
    {types::kEnterpriseFolder, subtypes::kSharingInvite},
    {types::kLibrary, subtypes::kSharingInvite},
    {types::kEnterpriseLibrary, subtypes::kSharingInvite},
    {types::kApps, subtypes::kUpdateAvailable},
    {types::kApps, subtypes::kNewAppAvailable},
};

// Adds one Observer element to the list. A portfolio entry gets a type and a sub-type, the generic
// entry a type alone.
void addObserverNode(TavikUtils::XMLElement observers, const Observer& observer) {
    const TavikUtils::XMLElement node = observers.child("Observer").add("type", observer.type);
    if (observer.subType != kEverySubType) {
        node.add("sub-type", observer.subType);
    }
}

// The engine will signal new notifications of these kinds in messages named `channel`.
void registerObservers(std::span<const Observer> observers, const char* channel) {
    TavikUtils::XMLBuilder request("NEMessage");
    const TavikUtils::XMLElement list = request.root().attribute("action", "RegisterObservers").child("Observers");
    for (const Observer& observer : observers) {
        addObserverNode(list, observer);
    }
    // Added to the root again, because `list` stands for the Observers element inside it. The
    // channel is thus a sibling of the list and applies to all its observers.
    request.root().add("observer-namespace", channel);
    GlobalContext::GetInstance()->sendAsyncMessageToNE(request.str());
}

}  // namespace

// Sends all the names in one message, with a msgType element for each.
void DovrelBLMessageProcessor::registerMessagesWithCmdCntr() {
    TavikUtils::XMLBuilder messages("msgTypes");
    for (const char* name : kRelayedMessages) {
        messages.root().add("msgType", name);
    }
    GlobalContext::GetInstance()->getCmdCntrClient()->sendMessageToCmdCntr(
        "VOSK.CmdCntr.registerMsg", messages.str(), applets::kCommandCentre, applets::kVersion, "");
}

// Takes two requests because each carries a single channel for all its observers. They are sent
// asynchronously, so the result is true without any word from the engine on whether it accepted
// them.
bool DovrelBLMessageProcessor::registerMessagesWithNE() {
    registerObservers(kTimelineObservers, channels::kTimelineSignal);
    registerObservers(kUpdatesAndRequestsObservers, channels::kUpdatesSignal);
    return true;
}

// Asks the engine to set a notification's state on the server, without waiting for the outcome.
// The id must be in the form the engine knows, unescaped; ErrorAcceptReject decodes the one from
// the view before it calls this.
void DovrelBLMessageProcessor::sendMessageToZEBToUpdateNotificationState(const std::string& id,
                                                                         const std::string& state) {
    TavikUtils::XMLBuilder request("NEMessage");
    request.root().attribute("action", "UpdateServerNotification");
    request.root().child("notification").add("notification-id", id).add("state", state);
    request.root().add("requestor-namespace", "vosk.home.BL.notifications.State.Update");

    const std::string body = request.str();
    HOME_LOG(Debug, "Sending request to update Notification state : %s", body.c_str());
    GlobalContext::GetInstance()->sendAsyncMessageToNE(body);
}

}  // namespace RoriZazurOZ
