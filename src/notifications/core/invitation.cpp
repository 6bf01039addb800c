/*
 * Maps a click on an invitation to an action and carries an accept or reject through to the view.
 * answerThroughView takes a ticket and sets the state under the manager's lock, then queues the
 * token and network work to run without it. recordAnswer locks again, finds the invitation by id
 * and applies the outcome only if the ticket still matches. The two halves share just the id and
 * the ticket, so the invitation may change or go away in between.
 */
#include "notifications/core/invitation.h"

#include <atomic>
#include <utility>

#include "context/global_context.h"
#include "notifications/core/notifications_manager.h"
#include "notifications/core/notifications_util.h"
#include "processor/message_processor.h"
#include "strings/display_data.h"

namespace RoriZazurOZ {
namespace {

constexpr std::pair<const char*, InvitationClick> kClicksByLink[] = {
    {"0", InvitationClick::Reject},
    {"1", InvitationClick::Accept},
    {kInvitationItemLink, InvitationClick::OpenItem},
    {kInviterLink, InvitationClick::OpenInviter},
    {kAvatarLink, InvitationClick::OpenInviter},
};

}  // namespace

InvitationClick invitationClickOf(const std::optional<std::string>& itemIndex) {
    const std::optional<int> number = leadingNumber(itemIndex.value_or(kInvitationItemLink));
    for (const auto& [link, click] : kClicksByLink) {
        if (number && std::to_string(*number) == link) {
            return click;
        }
    }
    return InvitationClick::Nothing;
}

void InvitationRequests::addFields(JsonFields& fields) {
    accept.addFields(fields, ".acceptRequest");
    reject.addFields(fields, ".rejectRequest");
}

std::optional<std::uint64_t> PendingAnswer::beginAnswer() {
    // Shared by all invitations, so no two answers get the same ticket and an object rebuilt under
    // an old id cannot match an earlier one. The first ticket is 1, which leaves 0 to mean that no
    // answer waits.
    static std::atomic<std::uint64_t> lastTicket = 0;
    if (m_ticket != 0) {
        return std::nullopt;
    }
    m_ticket = ++lastTicket;
    return m_ticket;
}

void recordAnswer(const std::string& id, std::uint64_t ticket, const std::function<void(NotificationBase&)>& record) {
    NotificationsManager& manager = *GlobalContext::GetInstance()->m_notificationsManager;
    const auto lock = manager.lock();
    NotificationBase* invitation = manager.getNotificationToChange(id);
    // The cast gives null both for a null pointer and for a notification that is no invitation, so
    // one test below covers both.
    auto* const pending = dynamic_cast<PendingAnswer*>(invitation);
    if (pending == nullptr || !pending->isAnswering(ticket)) {
        return;
    }
    // Must come before the state check: a ticket left in place would make beginAnswer refuse every
    // later answer.
    pending->endAnswer();
    if (invitation->getState() == states::kInProgress) {
        record(*invitation);
    }
}

void reopenInvitation(NotificationBase& invitation) {
    invitation.changeNotificationState(states::kNew);
    GlobalContext::GetInstance()->sendNotificationForIDToUI(NotificationsUtil::decoded(invitation.getNotificationId()));
}

void answerThroughView(NotificationBase& invitation, PendingAnswer& pending, ViewAnswer answer) {
    const std::optional<std::uint64_t> ticket = pending.beginAnswer();
    if (!ticket) {
        return;
    }
    invitation.changeNotificationState(states::kInProgress);
    GlobalContext::GetInstance()->m_notificationsManager->runOutsideLock(
        [id = invitation.getNotificationId(), ticket = *ticket, answer = std::move(answer)]() mutable {
            const TokenCheck check = addAccessToken(answer.request, answer.urlPlaceholder);
            const bool handedOver =
                check == TokenCheck::Ready && NotificationsUtil::sendAcceptOrRejectCallToUI(id, answer.request);
            // Runs after a successful hand-over too, because the ticket has to be cleared; the
            // state then stays in progress.
            recordAnswer(id, ticket, [&](NotificationBase& answered) {
                if (!handedOver) {
                    reopenInvitation(answered);
                }
            });
            if (check == TokenCheck::NoToken) {
                return false;
            }
            // recordAnswer has released the lock by now, so the report runs without it.
            if (answer.report) {
                answer.report();
            }
            return true;
        });
}

void addAnswerButtons(TavikUtils::XMLElement notification) {
    notification.child("payload")
        .add("positiveItem", localized(DisplayText::ActionAccept))
        .add("negativeItem", localized(DisplayText::ActionReject));
}

void showUpdatesAndRequests() {
    DovrelBLMessageProcessor::GetInstance()->sendMessageToContainerToOpenURSection("<noxml/>");
}

}  // namespace RoriZazurOZ
