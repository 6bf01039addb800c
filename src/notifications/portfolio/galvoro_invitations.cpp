/*
 * Describes the three portfolio invitations as constant kinds and carries out what a click on them
 * asks for. An answer takes the request held for the chosen action and hands it to
 * answerThroughView, together with the token's placeholder and a report to run. A click on the
 * item opens the kind's page instead. Both paths report through the same static function, which
 * builds the event from the kind's feed type and the action.
 */
#include "notifications/portfolio/galvoro_invitations.h"

#include <string_view>

#include "applet/log.h"
#include "strings/display_data.h"

namespace RoriZazurOZ {
namespace {

using enum PortfolioKind::Detail;

// Where a request's URL wants the access token: "<%kyrAccessToken%>", percent-encoded.
constexpr std::string_view kTokenPlaceholder = "%3C%25kyrAccessToken%25%3E";

// The view's "{0}" becomes the inviter's name as link kInviterLink, and "{1}" the collection's
// name in quotes as link kInvitationItemLink, because the page is the collection.
constexpr PortfolioKind kCoOwnCollection{
    .className = "GalvoroInvitationCoOwnCollection",
    .feedType = "GalvoroCoOwnCollectionInvite",
    .view = {DisplayText::GalvoroInviteCoOwnCollection, {User, Collection}},
    .tray = {DisplayText::TrayGalvoroInviteCoOwnCollection, {User, Collection}},
    .trayTitle = DisplayText::CollectionOwnershipInvitation,
    .userLink = kInviterLink,
    .pageLink = kInvitationItemLink,
    .quotesPageLink = true,
    .page = Collection,
    .avatarAfterTime = true,
};

// avatarAfterTime keeps its default here, so the avatar is written before the message, unlike for
// the collection invitation.
constexpr PortfolioKind kCoOwnProject{
    .className = "GalvoroInvitationCoOwnProject",
    .feedType = "GalvoroCoOwnProjectInvite",
    .view = {DisplayText::GalvoroInviteCoOwnProject, {User, Project}},
    .tray = {DisplayText::TrayGalvoroInviteCoOwnProject, {User, Project}},
    .trayTitle = DisplayText::ProjectOwnershipInvitation,
    .userLink = kInviterLink,
    .pageLink = kInvitationItemLink,
    .quotesPageLink = true,
    .page = Project,
};

// No page is set, so openItem neither opens nor reports anything. The missing pageLink does no
// harm, since it is read only for the detail that is the page.
constexpr PortfolioKind kFeedbackCircle{
    .className = "GalvoroInvitationFeedbackCircle",
    .feedType = "GalvoroFeedbackCircleInvite",
    .view = {DisplayText::GalvoroInviteJoinFeedbackCircle, {User}},
    .tray = {DisplayText::TrayGalvoroInviteJoinFeedbackCircle, {User}},
    .trayTitle = DisplayText::FeedbackCircleInvitation,
    .userLink = kInviterLink,
};

}  // namespace

void GalvoroInvitation::sendAnswer(InvitationAction answer) {
    const char* verb = answer == InvitationAction::Accept ? "accept" : "reject";
    HOME_LOG(Debug, "user selected to %s a request...Sending message to %s request", verb, verb);

    NotificationAcceptRejectUrlDetails request = m_requests.of(answer);
    // Logged while it is still without the token.
    HOME_LOG(Debug, "user selected to %s a request...Sending url : %s", verb, request.url.c_str());
    // The request is moved away here, so nothing below may use it. The report captures the feed
    // type and the answer by value and calls the static overload, so it does not depend on this
    // invitation when it runs.
    answerThroughView(*this, *this,
                      {.request = std::move(request),
                       .urlPlaceholder = kTokenPlaceholder,
                       .report = [feedType = m_kind.feedType, answer] { report(feedType, answer); }});
}

void GalvoroInvitation::openItem() {
    if (m_kind.page != None) {
        launchGalvoroJumpUrl(pageUrl());
        report(InvitationAction::Other);
    }
}

void GalvoroInvitation::report(InvitationAction action) const {
    report(m_kind.feedType, action);
}

void GalvoroInvitation::report(const char* feedType, InvitationAction action) {
    reportEvent(invitationEvent(action, feedType, "Galvoro_ReqOrInvite"));
}

GalvoroInvitationCoOwnCollection::GalvoroInvitationCoOwnCollection() : GalvoroInvitation(kCoOwnCollection) {}

GalvoroInvitationCoOwnProject::GalvoroInvitationCoOwnProject() : GalvoroInvitation(kCoOwnProject) {}

GalvoroInvitationFeedbackCircle::GalvoroInvitationFeedbackCircle() : GalvoroInvitation(kFeedbackCircle) {}

}  // namespace RoriZazurOZ
