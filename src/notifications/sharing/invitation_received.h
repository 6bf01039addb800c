// An invitation to a shared folder or library, waiting for the user's answer.
//
// The view runs the answer's request for a public namespace, the module for an enterprise namespace. Either way the
// invitation stays "INPROGRESS" until the view reports the outcome.
#pragma once

#include <string>

#include "notifications/core/accept_reject.h"
#include "notifications/core/actions.h"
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

class InvitationReceived : public SharingNotification {
public:
    bool takeActionOnItem(const std::string& actionXml) override;
    bool takeActionOnHandleAcceptRejectViaHttp(const std::string& requestXml) override;
    bool takeActionOnOSTrayItem(const std::string& actionXml) override;

    bool getCategoryAndIfActionable(UpdateType& category, bool& actionable) const override;
    bool getIfNotificationToBeGroupedOnOSTray() const override { return true; }
    std::string getOSTrayGroupKey() const override { return kind().trayGroupKey; }

private:
    virtual const InvitationKind& kind() const = 0;
    const char* className() const override { return kind().className; }

    void addPayloadFields(JsonFields& fields) override;
    bool generateNotificationMessageString() override;
    void addMarkupBeforeScreen(TavikUtils::XMLElement notification) const override;
    void addMarkupAfterTime(TavikUtils::XMLElement notification) const override;

    // Logs the body of a click and parses it.
    bool readClick(const std::string& xml, TavikUtils::XMLParser& click) const;
    const NotificationAcceptRejectUrlDetails& requestFor(InvitationAction answer) const;
    void answerThroughView(InvitationAction answer);
    void answerDirectly(InvitationAction answer, const std::string& body);
    void openItemPage() const;
    void report(InvitationAction action) const;

    NotificationAcceptRejectUrlDetails _notificationAcceptRequest;
    NotificationAcceptRejectUrlDetails _notificationRejectRequest;
    std::string _notificationRecipientRole;
};

class FolderCollabInvitationReceived final : public FolderCollaborationNotificationBase<InvitationReceived> {
    const InvitationKind& kind() const override;
};

class DesignLibraryInvitationReceived final : public DesignLibraryNotificationBase<InvitationReceived> {
    const InvitationKind& kind() const override;
};

}  // namespace RoriZazurOZ
