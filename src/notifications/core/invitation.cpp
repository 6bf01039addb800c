#include "notifications/core/invitation.h"

#include <utility>

#include "context/global_context.h"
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

void reopenInvitation(NotificationBase& invitation) {
    invitation.changeNotificationState(states::kNew);
    GlobalContext::GetInstance()->sendNotificationForIDToUI(NotificationsUtil::decoded(invitation.getNotificationId()));
}

void answerThroughView(NotificationBase& invitation, const NotificationAcceptRejectUrlDetails& request) {
    invitation.changeNotificationState(states::kInProgress);
    if (!NotificationsUtil::sendAcceptOrRejectCallToUI(invitation.getNotificationId(), request)) {
        reopenInvitation(invitation);
    }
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
