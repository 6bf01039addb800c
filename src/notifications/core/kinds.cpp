#include "notifications/core/kinds.h"

#include <algorithm>

#include "notifications/apps/add_on_status.h"
#include "notifications/apps/app_installed.h"
#include "notifications/apps/app_updated.h"
#include "notifications/apps/font_sync.h"
#include "notifications/apps/new_app_available.h"
#include "notifications/apps/trial_started.h"
#include "notifications/apps/update_available.h"
#include "notifications/core/custom_notification.h"
#include "notifications/portfolio/galvoro_invitations.h"
#include "notifications/portfolio/galvoro_timeline.h"
#include "notifications/sharing/accept_self.h"
#include "notifications/sharing/access_notification.h"
#include "notifications/sharing/asset_comment.h"
#include "notifications/sharing/invitation_received.h"

namespace RoriZazurOZ {
namespace {

template <typename Notification>
std::unique_ptr<NotificationBase> make() {
    return std::make_unique<Notification>();
}

constexpr std::string_view kPortfolio[] = {types::kPortfolio};
constexpr std::string_view kFolders[] = {types::kFolder, types::kEnterpriseFolder};
constexpr std::string_view kLibraries[] = {types::kLibrary, types::kEnterpriseLibrary};
constexpr std::string_view kApps[] = {types::kApps};
constexpr std::string_view kFonts[] = {types::kFonts};
constexpr std::string_view kAddOns[] = {types::kAddOns};
constexpr std::string_view kGeneric[] = {types::kGeneric};

constexpr std::string_view kAnySubType;
constexpr NotificationView kTimeline = NotificationView::Timeline;
constexpr NotificationView kRequests = NotificationView::UpdatesAndRequests;

using namespace subtypes;
using enum Shown;

// Types, sub-type, list, view, tray, class. Invitations are polled for in the order of their rows.
constexpr NotificationKind kKinds[] = {
    // The portfolio network.
    {kPortfolio, kProjectAppreciated, kTimeline, BySwitch, BySwitch, make<GalvoroNotificationProjectAppreciated>},
    {kPortfolio, kProjectComment, kTimeline, BySwitch, BySwitch, make<GalvoroNotificationProjectComment>},
    {kPortfolio, kProjectCollectionAdd, kTimeline, BySwitch, BySwitch, make<GalvoroNotificationProjectCollectionAdd>},
    {kPortfolio, kWipComment, kTimeline, BySwitch, BySwitch, make<GalvoroNotificationProjectWIPComment>},
    {kPortfolio, kCollectionFollower, kTimeline, BySwitch, BySwitch, make<GalvoroNotificationCollectionFollower>},
    {kPortfolio, kUserFollower, kTimeline, BySwitch, BySwitch, make<GalvoroNotificationUserFollower>},
    {kPortfolio, kSocialFriendJoin, kTimeline, BySwitch, BySwitch, make<GalvoroNotificationUserSocialFriendJoin>},
    {kPortfolio, kFeedbackCircleInvite, kRequests, BySwitch, BySwitch, make<GalvoroInvitationFeedbackCircle>},
    {kPortfolio, kCoOwnProjectInvite, kRequests, BySwitch, BySwitch, make<GalvoroInvitationCoOwnProject>},
    {kPortfolio, kCoOwnCollectionInvite, kRequests, BySwitch, BySwitch, make<GalvoroInvitationCoOwnCollection>},

    // Shared folders and libraries.
    {kFolders, kAcceptSelf, kTimeline, Never, Never, make<FolderCollabNotificationAcceptSelf>},
    {kFolders, kAcceptOther, kTimeline, BySwitch, BySwitch, make<FolderCollabNotificationAcceptOther>},
    {kFolders, kUpdateRole, kTimeline, BySwitch, BySwitch, make<FolderCollabNotificationUpdateAccess>},
    {kFolders, kAssetComment, kTimeline, BySwitch, BySwitch, make<FolderCollabNotificationAssetComment>},
    {kFolders, kSharingInvite, kRequests, BySwitch, BySwitch, make<FolderCollabInvitationReceived>},
    {kLibraries, kAcceptSelf, kTimeline, BySwitch, Never, make<DesignLibraryNotificationAcceptSelf>},
    {kLibraries, kAcceptOther, kTimeline, BySwitch, BySwitch, make<DesignLibraryNotificationAcceptOther>},
    {kLibraries, kUpdateRole, kTimeline, BySwitch, BySwitch, make<DesignLibraryNotificationUpdateAccess>},
    {kLibraries, kSharingInvite, kRequests, BySwitch, BySwitch, make<DesignLibraryInvitationReceived>},

    // Apps, fonts and add-ons.
    {kApps, kAppInstalled, kTimeline, BySwitch, BySwitch, make<AppsNotificationInstalled>},
    {kApps, kAppUpdated, kTimeline, BySwitch, BySwitch, make<AppsNotificationUpdated>},
    {kApps, kTrialStarted, kTimeline, BySwitch, BySwitch, make<AppsNotificationStartTrialWorkflow>},
    {kApps, kUpdateAvailable, kRequests, Never, BySwitch, make<AppsNotificationUpdatesAvailable>},
    {kApps, kNewAppAvailable, kRequests, Never, BySwitch, make<AppsNotificationNewAppAvailable>},
    {kFonts, kFontSync, kTimeline, BySwitch, BySwitch, make<FontsNotificationRunefold>},
    {kAddOns, kAddOnStatus, kTimeline, BySwitch, BySwitch, make<AddOnsNotificationStatus>},

    // Whatever the server describes.
    {kGeneric, kAnySubType, kTimeline, Always, Always, make<CustomNotification>},
};

}  // namespace

bool NotificationKind::isAppUpdate() const {
    return subType == kUpdateAvailable || subType == kNewAppAvailable;
}

std::span<const NotificationKind> allKinds() {
    return kKinds;
}

const NotificationKind* findKind(std::string_view type, std::string_view subType) {
    for (const NotificationKind& kind : kKinds) {
        if ((kind.subType == subType || kind.subType == kAnySubType) &&
            std::ranges::find(kind.types, type) != kind.types.end()) {
            return &kind;
        }
    }
    return nullptr;
}

}  // namespace RoriZazurOZ
