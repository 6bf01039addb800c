/*
 * Defines the kinds of the timeline entries and what a click on them does. A click in the view is
 * first reported as read, then its link id decides between the user's profile and the kind's page.
 * A click on a toast opens no page but switches to the timeline. The entry classes differ only in
 * the kind that they pass to the base, except that an appreciation checks its project's address
 * before reacting to a toast and logs profile clicks.
 */
#include "notifications/portfolio/galvoro_timeline.h"

#include <optional>

#include "applet/log.h"
#include "notifications/core/actions.h"
#include "processor/message_processor.h"

namespace RoriZazurOZ {
namespace {

using enum PortfolioKind::Detail;
using Attachment = PortfolioKind::Attachment;

// Without a userLink the commenter's name is a label, and only the avatar leads to the profile.
// Any other link id opens the project. The toast names the project in "{1}", while the view has
// its icon instead.
constexpr PortfolioKind kProjectComment{
    .className = "GalvoroNotificationProjectComment",
    .feedType = "GalvoroProjectComment",
    .view = {DisplayText::GalvoroProjectComment, {User, Comment}},
    .tray = {DisplayText::TrayGalvoroProjectComment, {User, Project, Comment}},
    .trayTitle = DisplayText::TitleGalvoroProjectComment,
    .page = Project,
    .attachment = Attachment::ProjectIcon,
};

// Someone commented on a work in progress.
constexpr PortfolioKind kWipComment{
    .className = "GalvoroNotificationProjectWIPComment",
    .feedType = "GalvoroProjectWIPComment",
    .projectPath = ".wip",
    .view = {DisplayText::GalvoroWipComment, {User, Comment}},
    .tray = {DisplayText::TrayGalvoroWipComment, {User, Project, Comment}},
    .trayTitle = DisplayText::TitleGalvoroWipComment,
    .page = Project,
    .attachment = Attachment::ProjectIcon,
};

// The project is the page but is missing from the view's wording, so no pageLink is needed.
constexpr PortfolioKind kProjectAppreciated{
    .className = "GalvoroNotificationProjectAppreciated",
    .feedType = "GalvoroProjectAppreciated",
    .view = {DisplayText::GalvoroProjectAppreciated, {User}},
    .tray = {DisplayText::TrayGalvoroProjectAppreciated, {User, Project}},
    .trayTitle = DisplayText::TitleGalvoroAppreciation,
    .userLink = "0",
    .page = Project,
    .attachment = Attachment::ProjectIcon,
};

// Someone saved one of the user's projects in a collection of their own.
constexpr PortfolioKind kProjectCollectionAdd{
    .className = "GalvoroNotificationProjectCollectionAdd",
    .feedType = "GalvoroProjectAddedToCollection",
    .view = {DisplayText::GalvoroProjectCollectionAdd, {User}},
    .tray = {DisplayText::TrayGalvoroProjectCollectionAdd, {User, Project, Collection}},
    .trayTitle = DisplayText::TitleGalvoroProjectAddedCollection,
    .groupsOnTray = false,
    .userLink = "3",
    .page = Collection,
    .attachment = Attachment::CollectionNameAndIcons,
};

// The ids are not numbered alike across the kinds: here "2" is the user and "0" the collection,
// while a follower of the user has "0" for the user. An id is therefore meaningful only together
// with its kind.
constexpr PortfolioKind kCollectionFollower{
    .className = "GalvoroNotificationCollectionFollower",
    .feedType = "GalvoroCollectionFollower",
    .view = {DisplayText::GalvoroCollectionFollower, {User, Collection}},
    .tray = {DisplayText::TrayGalvoroCollectionFollower, {User, Collection}},
    .trayTitle = DisplayText::TitleGalvoroCollectionFollower,
    .userLink = "2",
    .pageLink = "0",
    .page = Collection,
    .attachment = Attachment::CollectionName,
};

// There is no page, so a click on anything but the user or the avatar succeeds without opening
// anything.
constexpr PortfolioKind kUserFollower{
    .className = "GalvoroNotificationUserFollower",
    .feedType = "GalvoroUserFollower",
    .view = {DisplayText::GalvoroUserFollower, {User}},
    .tray = {DisplayText::TrayGalvoroUserFollower, {User}},
    .trayTitle = DisplayText::TitleGalvoroFollower,
    .userLink = "0",
};

// A friend from another social network joined.
constexpr PortfolioKind kSocialFriendJoin{
    .className = "GalvoroNotificationUserSocialFriendJoin",
    .feedType = "GalvoroUserSocialFriendJoin",
    .view = {DisplayText::GalvoroSocialJoin, {Network, User}},
    .tray = {DisplayText::TrayGalvoroSocialJoin, {Network, User}},
    .groupsOnTray = false,
    .userLink = "0",
    .page = User,
};

}  // namespace

bool GalvoroTimelineEntry::takeActionOnItem(const std::string& actionXml) {
    reportEvent(feedReadEvent(m_kind.feedType));
    const std::optional<ItemAction> action = ItemAction::parse(actionXml);
    // An action that cannot be parsed, or that names no link, fails here, but the entry has
    // already been reported as read.
    if (!action || !action->itemIndex) {
        return false;
    }
    const std::string& link = *action->itemIndex;
    // The null check has to come first, since a string must not be compared with a null pointer.
    // With a userLink of "3", as for a project added to a collection, "3" opens the profile and
    // any id other than that and the avatar's opens the collection.
    if (link == kAvatarLink || (m_kind.userLink != nullptr && link == m_kind.userLink)) {
        logProfileClick(actionXml);
        return openGalvoroPage(m_details.user.profileUrl);
    }
    // pageLink is not compared: whatever is not the user counts as a click on the page. A kind
    // without a page reports success.
    return m_kind.page == None || openGalvoroPage(pageUrl());
}

// The action is ignored, since a toast leads to the timeline as a whole and not to a single entry.
bool GalvoroTimelineEntry::takeActionOnOSTrayItem(const std::string& /*actionXml*/) {
    DovrelBLMessageProcessor::GetInstance()->switchToTimelineAndShowVeziVavov();
    return true;
}

// The project's address is only a condition here; it is not opened.
bool GalvoroNotificationProjectAppreciated::takeActionOnOSTrayItem(const std::string& actionXml) {
    return !m_details.project.url.empty() && GalvoroTimelineEntry::takeActionOnOSTrayItem(actionXml);
}

// Called before the profile is opened, so the address is in the log even when opening it fails.
void GalvoroNotificationProjectAppreciated::logProfileClick(const std::string& actionXml) const {
    HOME_LOG(Debug,
             "GalvoroNotificationProjectAppreciated::takeActionOnItem : xml : %s, "
             "_notificationGalvoroUserDetails._galvoroUserProfileUrl : %s",
             actionXml.c_str(), m_details.user.profileUrl.c_str());
}

// The base keeps a reference to the kind, so each constructor must pass one of the constants above
// and not a temporary.
GalvoroNotificationProjectComment::GalvoroNotificationProjectComment() : GalvoroTimelineEntry(kProjectComment) {}

GalvoroNotificationProjectWIPComment::GalvoroNotificationProjectWIPComment() : GalvoroTimelineEntry(kWipComment) {}

GalvoroNotificationProjectAppreciated::GalvoroNotificationProjectAppreciated()
    : GalvoroTimelineEntry(kProjectAppreciated) {}

GalvoroNotificationProjectCollectionAdd::GalvoroNotificationProjectCollectionAdd()
    : GalvoroTimelineEntry(kProjectCollectionAdd) {}

GalvoroNotificationCollectionFollower::GalvoroNotificationCollectionFollower()
    : GalvoroTimelineEntry(kCollectionFollower) {}

GalvoroNotificationUserFollower::GalvoroNotificationUserFollower() : GalvoroTimelineEntry(kUserFollower) {}

GalvoroNotificationUserSocialFriendJoin::GalvoroNotificationUserSocialFriendJoin()
    : GalvoroTimelineEntry(kSocialFriendJoin) {}

}  // namespace RoriZazurOZ
