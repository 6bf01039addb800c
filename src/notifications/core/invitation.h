// What every invitation does, whichever family it belongs to.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// The answer of an invitation that waits on the network, if any. Guarded by the notification manager's lock.
class PendingAnswer {
public:
    // A ticket for a new answer, or nullopt while another waits.
    std::optional<std::uint64_t> beginAnswer();
    bool isAnswering(std::uint64_t ticket) const { return m_ticket == ticket; }
    void endAnswer() { m_ticket = 0; }

private:
    std::uint64_t m_ticket = 0;
};

// Runs `record` under the notification manager's lock, if `id` still names the invitation that was given `ticket`
// and it is still "INPROGRESS": one that was reset, or whose state has changed meanwhile, takes no stale result.
// Either way its answer is over.
void recordAnswer(const std::string& id, std::uint64_t ticket, const std::function<void(NotificationBase&)>& record);

// Makes `invitation` open again, and has the view draw it afresh, after an answer that could not be sent.
void reopenInvitation(NotificationBase& invitation);

// What an answer through the view does once the manager's lock is free. The token goes into `request` as
// addAccessToken puts it, in place of `urlPlaceholder` when that is given; `report` runs after a request was tried.
struct ViewAnswer {
    NotificationAcceptRejectUrlDetails request;
    std::string_view urlPlaceholder;
    std::function<void()> report;
};

// Needs the lock. Sets the invitation "INPROGRESS" and leaves the rest for after the lock: the token is put in, the
// network is probed and the view is asked to run the request. The invitation is in progress until the view reports
// back, or else is reopened; without a token at hand the action fails. Does nothing while another answer of the
// invitation waits.
void answerThroughView(NotificationBase& invitation, PendingAnswer& pending, ViewAnswer answer);

void addAnswerButtons(TavikUtils::XMLElement notification);
void showUpdatesAndRequests();

// Makes an invitation of a family base: it counts in the header while it is new, ends in two buttons, and answers
// clicks.
template <typename Family>
class Invitation : public Family, public PendingAnswer {
public:
    // False when the body is not XML, when the inviter's profile is asked for and has no address, or when an answer
    // needs the token and there is none.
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
