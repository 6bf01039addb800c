/*
 * Words the entries that tell of another person joining a shared item or of a changed role, and
 * handles the clicks on them. Each class supplies only an AccessKind with its names and texts; the
 * shared methods ask for it through kind() whenever they need it. The message is built with one
 * link id for the person and one for the item, and takeActionOnItem tells the clicked link by the
 * same ids.
 */
#include "notifications/sharing/access_notification.h"

#include <optional>

#include "notifications/core/actions.h"
#include "strings/display_data.h"

namespace RoriZazurOZ {
namespace {

using enum DisplayText;

// The texts are told apart by position: view and tray, then view and tray again for enterprise. A
// new kind has to keep this order.
constexpr AccessKind kFolderJoined{
    .className = "FolderCollabNotificationAcceptOther",
    .feedType = "FolderCollabAcceptOther",
    .texts = {FolderAcceptOther, TrayFolderAcceptOther, FolderAcceptOtherEnterprise, TrayFolderAcceptOtherEnterprise},
};

// The feed type is that of a joining, so both are reported alike and only the class name and the
// texts differ.
constexpr AccessKind kFolderRoleChanged{
    .className = "FolderCollabNotificationUpdateAccess",
    .feedType = kFolderJoined.feedType,
    .texts = {FolderUpdateAccess, TrayFolderUpdateAccess, FolderUpdateAccessEnterprise,
              TrayFolderUpdateAccessEnterprise},
};

constexpr AccessKind kLibraryJoined{
    .className = "DesignLibraryNotificationAcceptOther",
    .feedType = "DesignLibraryAcceptOther",
    .texts = {LibraryAcceptOther, TrayLibraryAcceptOther, LibraryAcceptOtherEnterprise,
              TrayLibraryAcceptOtherEnterprise},
};

// Shares its feed type with the joining of a library, as the folder kinds do with each other.
constexpr AccessKind kLibraryRoleChanged{
    .className = "DesignLibraryNotificationUpdateAccess",
    .feedType = kLibraryJoined.feedType,
    .texts = {LibraryUpdateAccess, TrayLibraryUpdateAccess, LibraryUpdateAccessEnterprise,
              TrayLibraryUpdateAccessEnterprise},
};

constexpr const char* kPersonLink = "1";

// The view folds neighbouring entries into one and writes their number here.
std::string countSpan(const std::string& count) {
    return "<span class='update_count'>" + count + "</span>";
}

}  // namespace

const AccessKind& FolderCollabNotificationAcceptOther::kind() const {
    return kFolderJoined;
}

const AccessKind& FolderCollabNotificationUpdateAccess::kind() const {
    return kFolderRoleChanged;
}

const AccessKind& DesignLibraryNotificationAcceptOther::kind() const {
    return kLibraryJoined;
}

const AccessKind& DesignLibraryNotificationUpdateAccess::kind() const {
    return kLibraryRoleChanged;
}

// Adds the sender's id to what every sharing notification reads. The field points into this
// object, so the list must not outlive it.
JsonFields AccessNotification::payloadFields() {
    JsonFields fields = SharingNotification::payloadFields();
    fields.push_back({".sender.userId", &_notificationSenderUserID.raw});
    return fields;
}

bool AccessNotification::generateNotificationMessageString() {
    // The ids passed here must stay the ones that takeActionOnItem compares, or a click would open
    // nothing.
    setMessages(kind().texts, linkIfAny(_notificationUser.profileUrl, kPersonLink, _notificationUser.htmlName()),
                linkIfAny(_notificationFolderURL, kItemLink, _notificationFolderName.html()));
    m_osTrayTitle = localized(family().trayTitle);
    return true;
}

void AccessNotification::addMarkupAfterTime(TavikUtils::XMLElement notification) const {
    // The singular is complete with its "1", while the plural leaves the span empty for the
    // number.
    notification.child("payload")
        .add("moreStringOne", localized(MoreInvitesOne, {countSpan("1")}))
        .add("moreStringMany", localized(MoreInvitesMany, {countSpan("")}));
}

bool AccessNotification::takeActionOnItem(const std::string& actionXml) {
    reportEvent(feedReadEvent(kind().feedType));
    const std::optional<std::string> link = clickedLink(actionXml);
    // An empty optional equals neither id, so without this check a click that names no link would
    // reach the end and count as a success.
    if (!link) {
        return false;
    }
    if (link == kItemLink) {
        return openSharedItem(__func__);
    }
    if (link == kPersonLink || link == kAvatarLink) {
        return openGalvoroPage(_notificationUser.profileUrl);
    }
    // A link id that is not known here is accepted without opening anything.
    return true;
}

}  // namespace RoriZazurOZ
