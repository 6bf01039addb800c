// What every invitation does, whichever family it belongs to.
#pragma once

#include <optional>
#include <string>

#include "notifications/core/accept_reject.h"
#include "notifications/core/actions.h"
#include "notifications/core/notification_base.h"

namespace RoriZazurOZ {

// The ids of the two links in an invitation's message.
inline constexpr const char* kInvitationItemLink = "2";
inline constexpr const char* kInviterLink = "3";

enum class InvitationClick { Nothing, Accept, Reject, OpenItem, OpenInviter };

// A click without an index opens the item; one whose index is no number does nothing.
InvitationClick invitationClickOf(const std::optional<std::string>& itemIndex);

// The two requests by which the payload says that an invitation is answered.
struct InvitationRequests {
    NotificationAcceptRejectUrlDetails accept;
    NotificationAcceptRejectUrlDetails reject;

    void addFields(JsonFields& fields);
    const NotificationAcceptRejectUrlDetails& of(InvitationAction answer) const {
        return answer == InvitationAction::Accept ? accept : reject;
    }
};

// Makes `invitation` open again, and has the view draw it afresh, after an answer that could not be sent.
void reopenInvitation(NotificationBase& invitation);
// Asks the view to run `request`. The invitation is in progress until the view reports back, or else is reopened.
void answerThroughView(NotificationBase& invitation, const NotificationAcceptRejectUrlDetails& request);

void addAnswerButtons(TavikUtils::XMLElement notification);
void showUpdatesAndRequests();

// Makes an invitation of a family base: it counts in the header while it is new, ends in two buttons, and answers
// clicks.
template <typename Family>
class Invitation : public Family {
public:
    // False when the body is not XML, or when the inviter's profile is asked for and has no address.
    bool takeActionOnItem(const std::string& actionXml) override {
        const std::optional<ItemAction> action = ItemAction::parse(actionXml);
        if (!action) {
            return false;
        }
        switch (invitationClickOf(action->itemIndex)) {
            case InvitationClick::Accept:
                sendAnswer(InvitationAction::Accept);
                break;
            case InvitationClick::Reject:
                sendAnswer(InvitationAction::Reject);
                break;
            case InvitationClick::OpenItem:
                openItem();
                break;
            case InvitationClick::OpenInviter:
                return openInviter();
            case InvitationClick::Nothing:
                break;
        }
        return true;
    }

    bool takeActionOnOSTrayItem(const std::string& /*actionXml*/) override {
        showUpdatesAndRequests();
        return true;
    }

    bool getCategoryAndIfActionable(UpdateType& category, bool& actionable) const override {
        actionable = this->m_state == states::kNew;
        if (actionable) {
            category = UpdateType::Request;
        }
        return true;
    }

    bool getIfNotificationToBeGroupedOnOSTray() const override { return true; }

protected:
    using Family::Family;

    virtual void sendAnswer(InvitationAction answer) = 0;
    virtual void openItem() = 0;
    virtual bool openInviter() = 0;

    JsonFields payloadFields() override {
        JsonFields fields = Family::payloadFields();
        m_requests.addFields(fields);
        return fields;
    }

    void addMarkupAfterTime(TavikUtils::XMLElement notification) const override {
        Family::addMarkupAfterTime(notification);
        addAnswerButtons(notification);
    }

    InvitationRequests m_requests;
};

}  // namespace RoriZazurOZ
