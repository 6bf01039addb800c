#include "notifications/sharing/invitation_received.h"

#include "applet/log.h"
#include "context/global_context.h"
#include "context/view_message.h"
#include "notifications/core/notifications_manager.h"
#include "notifications/core/notifications_util.h"
#include "notifications/sharing/cloud_pages.h"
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
    .trayGroupKey = groups::kLibraryInvites,
    .viewer = {LibraryInviteViewer, TrayLibraryInviteViewer, LibraryInviteEnterpriseViewer,
               TrayLibraryInviteEnterpriseViewer},
    .editor = {LibraryInviteEditor, TrayLibraryInviteEditor, LibraryInviteEnterpriseEditor,
               TrayLibraryInviteEnterpriseEditor},
    .anyOtherRole = {LibraryInvite, TrayLibraryInvite, LibraryInviteEnterprise, TrayLibraryInviteEnterprise},
};

}  // namespace

const InvitationKind& FolderCollabInvitationReceived::kind() const {
    return kFolderInvitation;
}

const InvitationKind& DesignLibraryInvitationReceived::kind() const {
    return kLibraryInvitation;
}

// --- Payload, texts and markup.

JsonFields InvitationReceived::payloadFields() {
    JsonFields fields = Invitation::payloadFields();
    fields.push_back({".recipient.role", &_notificationRecipientRole});
    return fields;
}

bool InvitationReceived::generateNotificationMessageString() {
    const SharingTexts& texts = _notificationRecipientRole == "viewer"   ? kind().viewer
                                : _notificationRecipientRole == "editor" ? kind().editor
                                                                         : kind().anyOtherRole;
    setMessages(texts, linkIfAny(_notificationUser.profileUrl, kInviterLink, _notificationUser.htmlName()),
                localized(Quotes, {_notificationFolderName.html()}));
    m_osTrayTitle = localized(family().trayTitle);
    return true;
}

void InvitationReceived::addMarkupBeforeScreen(TavikUtils::XMLElement notification) const {
    notification.add("handleViaAJAX", TavikUtils::BoolText(!hasEnterpriseType()));
}

// --- Clicks.

bool InvitationReceived::takeActionOnItem(const std::string& actionXml) {
    TavikUtils::XMLParser click;
    return readClick(actionXml, click) && Invitation::takeActionOnItem(actionXml);
}

bool InvitationReceived::takeActionOnHandleAcceptRejectViaHttp(const std::string& requestXml) {
    TavikUtils::XMLParser click;
    if (!readClick(requestXml, click)) {
        return false;
    }
    const InvitationClick button = invitationClickOf(click.find("//itemIndex"));
    if (button != InvitationClick::Accept && button != InvitationClick::Reject) {
        return true;
    }
    if (!hasEnterpriseType()) {
        return false;
    }
    sendAnswerDirectly(button == InvitationClick::Accept ? InvitationAction::Accept : InvitationAction::Reject,
                       click.value("//xmlbody"));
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

void InvitationReceived::sendAnswer(InvitationAction answer) {
    answerThroughView(*this, *this,
                      {.request = m_requests.of(answer), .report = [&kind = kind(), answer] { report(kind, answer); }});
}

// The request runs once the manager's lock is free, and the view hears its outcome only if the invitation is still
// waiting for it.
void InvitationReceived::sendAnswerDirectly(InvitationAction answer, const std::string& body) {
    const std::optional<std::uint64_t> ticket = beginAnswer();
    if (!ticket) {
        return;
    }
    changeNotificationState(states::kInProgress);
    GlobalContext::GetInstance()->m_notificationsManager->runOutsideLock([id = m_notificationId, ticket = *ticket,
                                                                          request = m_requests.of(answer), body, answer,
                                                                          &kind = kind()]() mutable {
        const TokenCheck check = addAccessToken(request);
        if (check == TokenCheck::NoToken) {
            recordAnswer(id, ticket, [](NotificationBase& refused) { reopenInvitation(refused); });
            return false;
        }
        const TavikUtils::HTTPConnectorResponse response =
            check == TokenCheck::Ready
                ? NotificationsUtil::sendAcceptOrRejectCallToUIViaHttpConnector(id, request, body)
                : TavikUtils::kHTTPConnectorFailed;
        recordAnswer(id, ticket, [&](NotificationBase& answered) {
            if (check == TokenCheck::NotHttps) {
                reopenInvitation(answered);
            }
            ViewMessage outcome("processSuccessFailureResponseViaHttp");
            outcome.data()
                .add("id", id)
                .add("previousState", answer == InvitationAction::Accept ? "WAIT_ACCEPT" : "WAIT_REJECT")
                .add("response", std::to_string(response));
            outcome.send();
        });
        report(kind, answer);
        return true;
    });
}

void InvitationReceived::openItem() {
    if (!_notificationFolderURL.empty() && passesAllowList(_notificationFolderURL, className())) {
        openPublicCloudPage(_notificationFolderURL);
        report(InvitationAction::Other);
    }
}

bool InvitationReceived::openInviter() {
    if (!openGalvoroPage(_notificationUser.profileUrl)) {
        return false;
    }
    report(InvitationAction::Other);
    return true;
}

void InvitationReceived::report(InvitationAction action) const {
    report(kind(), action);
}

void InvitationReceived::report(const InvitationKind& kind, InvitationAction action) {
    reportEvent(invitationEvent(action, kind.feedType, kind.requestType));
}

}  // namespace RoriZazurOZ
