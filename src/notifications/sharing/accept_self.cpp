/*
 * Words the entries for the user's own joining of a folder or library, and opens the shared item
 * on a click after reporting the entry as read.
 */
#include "notifications/sharing/accept_self.h"

#include "notifications/core/actions.h"
#include "strings/display_data.h"

namespace RoriZazurOZ {

bool AcceptSelfNotification::takeActionOnItem(const std::string& /*actionXml*/) {
    reportEvent(feedReadEvent(feedType()));
    return openSharedItem(__func__);
}

std::string AcceptSelfNotification::itemLink() const {
    return htmlLink(kItemLink, _notificationFolderName.html());
}

bool FolderCollabNotificationAcceptSelf::generateNotificationMessageString() {
    m_messageHTML = localized(DisplayText::FolderAcceptSelf, {itemLink()});
    return true;
}

// With a cloud id the text has two values, the item's link for "{0}" and the organisation for
// "{1}". Without one only the link is passed, so the two texts are not interchangeable.
bool DesignLibraryNotificationAcceptSelf::generateNotificationMessageString() {
    m_messageHTML = hasCloudId()
                        ? localized(DisplayText::LibraryAcceptSelfEnterprise, {itemLink(), organisation().html()})
                        : localized(DisplayText::LibraryAcceptSelf, {itemLink()});
    return true;
}

}  // namespace RoriZazurOZ
