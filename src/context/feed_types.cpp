// The names that analytics events give to the kinds of notification.
#include <array>
#include <string_view>

#include "context/analytics.h"
#include "notifications/core/vocabulary.h"

namespace RoriZazurOZ {
namespace {

struct FeedKind {
    std::string_view type;
    const char* subType;
    const char* feedType;
    const char* requestType = "";
};

constexpr const char* kAnySubType = nullptr;
constexpr const char* kGalvoroRequest = "Galvoro_ReqOrInvite";
constexpr const char* kAppRequest = "App_Updates";

constexpr auto kFeedKinds = std::to_array<FeedKind>({
    {types::kPortfolio, subtypes::kProjectComment, "GalvoroProjectComment"},
    {types::kPortfolio, subtypes::kProjectAppreciated, "GalvoroProjectAppreciated"},
    {types::kPortfolio, subtypes::kProjectCollectionAdd, "GalvoroProjectAddedToCollection"},
    {types::kPortfolio, subtypes::kWipComment, "GalvoroProjectWIPComment"},
    {types::kPortfolio, subtypes::kCollectionFollower, "GalvoroCollectionFollower"},
    {types::kPortfolio, subtypes::kUserFollower, "GalvoroUserFollower"},
    {types::kPortfolio, subtypes::kSocialFriendJoin, "GalvoroUserSocialFriendJoin"},
    {types::kPortfolio, subtypes::kFeedbackCircleInvite, "GalvoroFeedbackCircleInvite", kGalvoroRequest},
    {types::kPortfolio, subtypes::kCoOwnProjectInvite, "GalvoroCoOwnProjectInvite", kGalvoroRequest},
    {types::kPortfolio, subtypes::kCoOwnCollectionInvite, "GalvoroCoOwnCollectionInvite", kGalvoroRequest},
    {types::kFolder, subtypes::kSharingInvite, "FolderCollaborationInvite", "QIX_Invites"},
    {types::kFolder, subtypes::kAcceptSelf, "FolderCollabAcceptSelf"},
    {types::kFolder, subtypes::kAcceptOther, "FolderCollabAcceptOther"},
    {types::kFolder, subtypes::kAssetComment, "FolderCollabAssetComment"},
    {types::kLibrary, subtypes::kSharingInvite, "DesignLibraryInvite", "DesignLibrary_ReqOrInvite"},
    {types::kLibrary, subtypes::kAcceptSelf, "DesignLibraryAcceptSelf"},
    {types::kLibrary, subtypes::kAcceptOther, "DesignLibraryAcceptOther"},
    {types::kApps, subtypes::kUpdateAvailable, "AppsUpdatesAvailable", kAppRequest},
    {types::kApps, subtypes::kNewAppAvailable, "AppsNewAppAvailable", kAppRequest},
    {types::kApps, subtypes::kAppInstalled, "ProductInstallNotification"},
    {types::kApps, subtypes::kAppUpdated, "ProductUpdatedNotification"},
    {types::kApps, subtypes::kTrialStarted, "ProductTrialStartedNotification"},
    {types::kFonts, kAnySubType, "FontRunefoldUpdates"},
    {types::kAddOns, kAnySubType, "AddOnsNotificationStatus"},
    {types::kGeneric, kAnySubType, "CustomNotifications"},
});

}  // namespace

bool HomeAnalyticsManager::getFeedtypeFromTypeSubtype(std::string& feedType, std::string& requestType,
                                                      const std::string& type, const std::string& subType) {
    feedType.clear();
    requestType.clear();
    bool typeIsKnown = false;
    for (const FeedKind& kind : kFeedKinds) {
        if (kind.type != type) {
            continue;
        }
        typeIsKnown = true;
        if (kind.subType == kAnySubType || kind.subType == subType) {
            feedType = kind.feedType;
            requestType = kind.requestType;
            break;
        }
    }
    return typeIsKnown;
}

}  // namespace RoriZazurOZ
