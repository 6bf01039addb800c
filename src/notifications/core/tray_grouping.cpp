// The texts of a toast that stands for several notifications.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

#include "notifications/core/notification_base.h"
#include "notifications/core/notifications_util.h"
#include "strings/display_data.h"

namespace RoriZazurOZ::NotificationsUtil {
namespace {

struct TrayGroup {
    std::string_view key;
    std::optional<DisplayText> title;
    DisplayText message;
};

using enum DisplayText;

// Font-sync toasts have no row: each of them is shown.
constexpr TrayGroup kTrayGroups[] = {
    {subtypes::kUpdateAvailable, std::nullopt, AppUpdatesAvailableMultiple},
    {subtypes::kNewAppAvailable, std::nullopt, AppUpdatesAvailableMultiple},
    {groups::kPortfolioInvites, GalvoroInvitesMultipleTitle, GalvoroInvitesMultiple},
    {subtypes::kProjectAppreciated, GalvoroAppreciationsMultipleTitle, GalvoroAppreciationsMultiple},
    {subtypes::kProjectComment, GalvoroProjectCommentsMultipleTitle, GalvoroProjectCommentsMultiple},
    {subtypes::kWipComment, GalvoroWipCommentsMultipleTitle, GalvoroWipCommentsMultiple},
    {subtypes::kCollectionFollower, GalvoroCollectionsFollowersMultipleTitle, GalvoroCollectionsFollowersMultiple},
    {subtypes::kUserFollower, GalvoroFollowersMultipleTitle, GalvoroFollowersMultiple},
    {subtypes::kAssetComment, FolderAssetCommentMultipleTitle, FolderAssetCommentMultiple},
    {subtypes::kSharingInvite, FolderInvitationsMultipleTitle, FolderInvitationsMultiple},
    {groups::kLibraryInvites, LibraryInvitationsMultipleTitle, LibraryInvitationsMultiple},
};

}  // namespace

bool getGroupedOSTrayNotificationMessage(const NotificationBase* notification, std::string& message, std::string& title,
                                         std::string& groupKey) {
    if (notification == nullptr) {
        return false;
    }
    groupKey = notification->getOSTrayGroupKey();
    const TrayGroup* group = std::ranges::find(kTrayGroups, std::string_view(groupKey), &TrayGroup::key);
    if (!notification->getIfNotificationToBeGroupedOnOSTray() || group == std::end(kTrayGroups)) {
        return false;
    }
    title = group->title ? localized(*group->title) : std::string();
    message = localized(group->message);
    return true;
}

}  // namespace RoriZazurOZ::NotificationsUtil
