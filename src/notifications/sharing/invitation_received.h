// An invitation to a shared folder or library, waiting for the user's answer.
//
// The view runs the answer's request for a public namespace, the module for an enterprise namespace. Either way the
// invitation stays "INPROGRESS" until the view reports the outcome.
#pragma once

#include <string>

#include "notifications/core/invitation.h"
#include "notifications/sharing/sharing_notification.h"

namespace RoriZazurOZ {

struct InvitationKind {
    const char* className;
    const char* logName;
    const char* feedType;
    const char* requestType;
    const char* trayGroupKey;
    // By the role that is offered.
    SharingTexts viewer;
    SharingTexts editor;
    SharingTexts anyOtherRole;
};

class InvitationReceived : public Invitation<SharingNotification> {
public:
    bool takeActionOnItem(const std::string& actionXml) override;
    // False, with nothing changed, for an answer to an invitation of a public namespace; false too, with the
    // invitation open again, for an answer that needs the token when there is none.
    bool takeActionOnHandleAcceptRejectViaHttp(const std::string& requestXml) override;
    std::string getOSTrayGroupKey() const override { return kind().trayGroupKey; }

private:
    virtual const InvitationKind& kind() const = 0;
    const char* className() const override { return kind().className; }

    JsonFields payloadFields() override;
    bool generateNotificationMessageString() override;
    void addMarkupBeforeScreen(TavikUtils::XMLElement notification) const override;

    // Logs the body of a click and parses it.
    bool readClick(const std::string& xml, TavikUtils::XMLParser& click) const;
    void sendAnswer(InvitationAction answer) override;
    // A request that carries the token to a URL that is not https is not sent; the invitation is open again, as after
    // a failed probe on the view's road, and the view hears of the failure as of any other on this road.
    void sendAnswerDirectly(InvitationAction answer, const std::string& body);
    void openItem() override;
    bool openInviter() override;
    void report(InvitationAction action) const;
    static void report(const InvitationKind& kind, InvitationAction action);

    std::string _notificationRecipientRole;
};

class FolderCollabInvitationReceived final : public FolderCollaborationNotificationBase<InvitationReceived> {
    const InvitationKind& kind() const override;
};

class DesignLibraryInvitationReceived final : public DesignLibraryNotificationBase<InvitationReceived> {
    const InvitationKind& kind() const override;
};

}  // namespace RoriZazurOZ
