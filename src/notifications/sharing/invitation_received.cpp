#include "notifications/sharing/invitation_received.h"

#include <optional>

#include "applet/log.h"
#include "context/global_context.h"
#include "context/view_message.h"
#include "notifications/core/notifications_util.h"
#include "notifications/sharing/cloud_pages.h"
#include "processor/message_processor.h"
#include "strings/display_data.h"

namespace RoriZazurOZ {
namespace {

using enum DisplayText;

constexpr InvitationKind kFolderInvitation{
    .className = "FolderCollabInvitationReceived",
    .logName = "folder collab",
    .feedType = "FolderCollaborationInvite",
    .requestType = "QIX_Invites",
    .trayGroupKey = subtypes::kSharingInvite,
    .viewer = {FolderInviteViewer, TrayFolderInviteViewer, FolderInviteEnterpriseViewer,
               TrayFolderInviteEnterpriseViewer},
    .editor = {FolderInviteEditor, TrayFolderInviteEditor, FolderInviteEnterpriseEditor,
               TrayFolderInviteEnterpriseEditor},
    .anyOtherRole = {FolderInvite, TrayFolderInvite, FolderInviteEnterprise, TrayFolderInviteEnterprise},
};

constexpr InvitationKind kLibraryInvitation{
    .className = "DesignLibraryInvitationReceived",
    .logName = "library collab",
    .feedType = "DesignLibraryInvite",
    .requestType = "DesignLibrary_ReqOrInvite",
    .trayGroupKey = "DesignLibraryInvites",
    .viewer = {LibraryInviteViewer, TrayLibraryInviteViewer, LibraryInviteEnterpriseViewer,
               TrayLibraryInviteEnterpriseViewer},
    .editor = {LibraryInviteEditor, TrayLibraryInviteEditor, LibraryInviteEnterpriseEditor,
               TrayLibraryInviteEnterpriseEditor},
    .anyOtherRole = {LibraryInvite, TrayLibraryInvite, LibraryInviteEnterprise, TrayLibraryInviteEnterprise},
};

// The values of `itemIndex`.
constexpr int kNoIndex = -1;
constexpr int kRejectIndex = 0;
constexpr int kAcceptIndex = 1;
constexpr int kItemIndex = 2;
constexpr int kInviterIndex = 3;

// A click that names no link is one on the item.
int indexOf(const std::optional<std::string>& itemIndex) {
    return itemIndex ? leadingNumber(*itemIndex).value_or(kNoIndex) : kItemIndex;
}

InvitationAction answerOf(int buttonIndex) {
    return buttonIndex == kAcceptIndex ? InvitationAction::Accept : InvitationAction::Reject;
}

}  // namespace

const InvitationKind& FolderCollabInvitationReceived::kind() const {
    return kFolderInvitation;
}

const InvitationKind& DesignLibraryInvitationReceived::kind() const {
    return kLibraryInvitation;
}

// --- Payload, texts and markup.

void InvitationReceived::addPayloadFields(JsonFields& fields) {
    fields.push_back({".recipient.role", &_notificationRecipientRole});
    _notificationAcceptRequest.addFields(fields, ".acceptRequest");
    _notificationRejectRequest.addFields(fields, ".rejectRequest");
}

bool InvitationReceived::generateNotificationMessageString() {
    const SharingTexts& texts = _notificationRecipientRole == "viewer"   ? kind().viewer
                                : _notificationRecipientRole == "editor" ? kind().editor
                                                                         : kind().anyOtherRole;
    setMessages(texts, linkIfAny(_notificationUserURL, std::to_string(kInviterIndex), personHtml()),
                localized(Quotes, {_notificationFolderName.html()}));
    m_osTrayTitle = localized(family().trayTitle);
    return true;
}

void InvitationReceived::addMarkupBeforeScreen(TavikUtils::XMLElement notification) const {
    notification.add("handleViaAJAX", TavikUtils::BoolText(!hasEnterpriseType()));
}

void InvitationReceived::addMarkupAfterTime(TavikUtils::XMLElement notification) const {
    notification.child("payload")
        .add("positiveItem", localized(ActionAccept))
        .add("negativeItem", localized(ActionReject));
}

bool InvitationReceived::getCategoryAndIfActionable(UpdateType& category, bool& actionable) const {
    actionable = m_state == states::kNew;
    if (actionable) {
        category = UpdateType::Request;
    }
    return true;
}

// --- Clicks.

bool InvitationReceived::takeActionOnItem(const std::string& actionXml) {
    TavikUtils::XMLParser click;
    if (!readClick(actionXml, click)) {
        return false;
    }
    switch (const int index = indexOf(click.find("//actionMessage/itemIndex"))) {
        case kRejectIndex:
        case kAcceptIndex:
            answerThroughView(answerOf(index));
            return true;
        case kItemIndex:
            openItemPage();
            return true;
        case kInviterIndex:
        case kAvatarIndex:
            if (!openProfile()) {
                return false;
            }
            report(InvitationAction::Other);
            return true;
        default:
            return true;
    }
}

bool InvitationReceived::takeActionOnHandleAcceptRejectViaHttp(const std::string& requestXml) {
    TavikUtils::XMLParser click;
    if (!readClick(requestXml, click)) {
        return false;
    }
    const int index = indexOf(click.find("//itemIndex"));
    if (index != kAcceptIndex && index != kRejectIndex) {
        return true;
    }
    if (!hasEnterpriseType()) {
        return false;
    }
    answerDirectly(answerOf(index), click.value("//xmlbody"));
    return true;
}

bool InvitationReceived::takeActionOnOSTrayItem(const std::string& /*actionXml*/) {
    DovrelBLMessageProcessor::GetInstance()->sendMessageToContainerToOpenURSection("<noxml/>");
    return true;
}

bool InvitationReceived::readClick(const std::string& xml, TavikUtils::XMLParser& click) const {
    HOME_LOG(Debug, "user took some action in %s update and request. XML from UI.. %s", kind().logName, xml.c_str());
    if (!click.initWithXMLString(xml)) {
        HOME_LOG(Error, "Invalid xml received from UI for user action in %s update and request... : %s", kind().logName,
                 xml.c_str());
        return false;
    }
    return true;
}

const NotificationAcceptRejectUrlDetails& InvitationReceived::requestFor(InvitationAction answer) const {
    return answer == InvitationAction::Accept ? _notificationAcceptRequest : _notificationRejectRequest;
}

void InvitationReceived::answerThroughView(InvitationAction answer) {
    changeNotificationState(states::kInProgress);
    if (!NotificationsUtil::sendAcceptOrRejectCallToUI(m_notificationId, requestFor(answer))) {
        changeNotificationState(states::kNew);
        GlobalContext::GetInstance()->sendNotificationForIDToUI(NotificationsUtil::decoded(m_notificationId));
    }
    report(answer);
}

void InvitationReceived::answerDirectly(InvitationAction answer, const std::string& body) {
    changeNotificationState(states::kInProgress);
    const TavikUtils::HTTPConnectorResponse response =
        NotificationsUtil::sendAcceptOrRejectCallToUIViaHttpConnector(m_notificationId, requestFor(answer), body);

    ViewMessage outcome("processSuccessFailureResponseViaHttp");
    outcome.data()
        .add("id", m_notificationId)
        .add("previousState", answer == InvitationAction::Accept ? "WAIT_ACCEPT" : "WAIT_REJECT")
        .add("response", std::to_string(response));
    outcome.send();
    report(answer);
}

void InvitationReceived::openItemPage() const {
    if (!_notificationFolderURL.empty() && passesAllowList(_notificationFolderURL, className())) {
        openPublicCloudPage(_notificationFolderURL);
        report(InvitationAction::Other);
    }
}

void InvitationReceived::report(InvitationAction action) const {
    reportEvent(invitationEvent(action, kind().feedType, kind().requestType));
}

}  // namespace RoriZazurOZ
