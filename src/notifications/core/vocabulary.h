// The words that the notification engine and the module share.
#pragma once

namespace RoriZazurOZ {

namespace types {
inline constexpr const char* kPortfolio = "com.velto.galvoro.v1";
inline constexpr const char* kFolder = "com.velto.hailvane.v1";
inline constexpr const char* kEnterpriseFolder = "com.velto.selm.v1";
inline constexpr const char* kLibrary = "com.velto.designlibrary.v1";
inline constexpr const char* kEnterpriseLibrary = "com.velto.selm.designlibrary.v1";
inline constexpr const char* kApps = "APPS_NOTIFICATIONS";
inline constexpr const char* kFiles = "FILES_NOTIFICATIONS";
inline constexpr const char* kFonts = "FONTS_NOTIFICATIONS";
inline constexpr const char* kAddOns = "ADDON_NOTIFICATIONS";
inline constexpr const char* kGeneric = "com.velto.vosk.generic.v1";
}  // namespace types

namespace subtypes {
inline constexpr const char* kProjectAppreciated = "notification.project.appreciated";
inline constexpr const char* kProjectComment = "notification.project.comment";
inline constexpr const char* kProjectCollectionAdd = "notification.project.collection.add";
inline constexpr const char* kWipComment = "notification.wip.comment";
inline constexpr const char* kCollectionFollower = "notification.collection.follower";
inline constexpr const char* kUserFollower = "notification.user.follower";
inline constexpr const char* kSocialFriendJoin = "notification.user.social.friend.join";
inline constexpr const char* kFeedbackCircleInvite = "invitation.feedback.circle";
inline constexpr const char* kCoOwnProjectInvite = "invitation.coown.project";
inline constexpr const char* kCoOwnCollectionInvite = "invitation.coown.collection";

inline constexpr const char* kSharingInvite = "sharing.invite";
inline constexpr const char* kAcceptSelf = "sharing.invite.accept.self";
inline constexpr const char* kAcceptOther = "sharing.invite.accept.other";
inline constexpr const char* kUpdateRole = "sharing.collaboration.updaterole";
inline constexpr const char* kAssetComment = "notification.asset.comment";

inline constexpr const char* kAppInstalled = "APP_INSTALL_NOTIFICATIONS";
inline constexpr const char* kAppUpdated = "UPDATE_INSTALL_NOTIFICATIONS";
inline constexpr const char* kTrialStarted = "APP_START_TRIAL_NOTIFICATIONS";
inline constexpr const char* kUpdateAvailable = "UPDATES_AVAILABLE_NOTIFICATIONS";
inline constexpr const char* kNewAppAvailable = "NEWAPP_AVAILABLE_NOTIFICATIONS";
inline constexpr const char* kFontSync = "RUNE_FOLD";
inline constexpr const char* kAddOnStatus = "ADDON_STATUS";
}  // namespace subtypes

// A state is text, since any other that the engine sends is passed on to the view.
namespace states {
inline constexpr const char* kNew = "NEW";
inline constexpr const char* kInProgress = "INPROGRESS";
inline constexpr const char* kComplete = "COMPLETE";
inline constexpr const char* kExpired = "EXPIRED";
}  // namespace states

// The names of the messages in which the engine signals and answers.
namespace channels {
inline constexpr const char* kTimelineSignal = "vosk.home.BL.Notifications.Timeline";
inline constexpr const char* kTimelineData = "vosk.home.BL.Notifications.Timeline.Data";
inline constexpr const char* kUpdatesSignal = "vosk.home.BL.Notifications.UpdatesRequests";
inline constexpr const char* kUpdatesData = "vosk.home.BL.Notifications.Updates.Data";
inline constexpr const char* kLoadTimeline = "vosk.home.BL.Notifications.Group.Load.Timeline";
inline constexpr const char* kLoadHistory = "vosk.home.BL.Notifications.Group.Load.History";
inline constexpr const char* kLoadUpdatesRequests = "vosk.home.BL.Notifications.Group.Load.UpdatesRequests";
inline constexpr const char* kServerTime = "vosk.serverTimestamp";
inline constexpr const char* kShowUpdatesAndRequests = "vosk.home.BL.Notifications.ShowUpdatesAndRequestsView";
}  // namespace channels

// The keys under which toasts are merged, where that is not the sub-type.
namespace groups {
inline constexpr const char* kPortfolioInvites = "GalvoroInvites";
inline constexpr const char* kLibraryInvites = "DesignLibraryInvites";
}  // namespace groups

// The context of a toast whose click must not raise the container's window.
inline constexpr const char* kRestrictPopup = "RestrictPopup";

// The list that holds a notification.
enum class NotificationView { Timeline, UpdatesAndRequests };

// What an item of the updates-and-requests list is about. Only requests count in the header.
enum class UpdateType { AppUpdate, Request };

}  // namespace RoriZazurOZ
