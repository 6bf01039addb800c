// What every notification about a shared folder or library holds: who acted, on which item, in which cloud.
//
// Two facts are independent. The namespace (the type) says which feature switch and which road of an answer apply;
// the cloud id says whether the texts name an organisation.
#pragma once

#include <string>

#include "notifications/core/display_name.h"
#include "notifications/core/json_payload.h"
#include "notifications/core/notification_base.h"
#include "notifications/core/person.h"
#include "notifications/sharing/sharing_family.h"
#include "strings/display_text.h"

namespace RoriZazurOZ {

// {0} is the person and {1} the item. In the enterprise texts {2} is the organisation.
struct SharingTexts {
    DisplayText view;
    DisplayText tray;
    DisplayText enterpriseView;
    DisplayText enterpriseTray;
};

class SharingNotification : public NotificationBase {
public:
    bool parseNotification(const NotificationDocument& document) override;

protected:
    virtual const SharingFamily& family() const = 0;

    // All of a parse but the markup. What the payload lacks keeps the value of an earlier parse.
    bool readDocument(const NotificationDocument& document);
    virtual std::string itemPath() const { return family().itemPath; }
    // The person and the item; a class adds what else it reads.
    virtual JsonFields payloadFields();
    virtual void onItemURLRead() {}
    // Does nothing unless the family logs these URLs.
    void logItemURL(const char* component) const;

    bool hasEnterpriseType() const { return m_type == family().enterpriseType; }
    bool hasCloudId() const { return !_notificationCloudID.empty(); }
    DisplayName organisation() const;
    // Sets the message HTML and the toast's message. The last two arguments are HTML.
    void setMessages(const SharingTexts& texts, const std::string& person, const std::string& item);
    // `html` as a link, unless there is no `url` for a click to open.
    static std::string linkIfAny(const std::string& url, const std::string& linkId, const std::string& html);

    // The view knows a family by its public namespace only.
    std::string typeInMarkup() const override { return hasEnterpriseType() ? family().publicType : m_type; }
    void addMarkupBeforeMessage(TavikUtils::XMLElement notification) const override;

    // False when the payload named no address. `operation` names the caller in the log.
    bool openSharedItem(const char* operation) const;

    // The id of the item's link in a timeline entry.
    static constexpr const char* kItemLink = "0";

    Person _notificationUser;
    DisplayName _notificationFolderName;  // of the item, be it a folder, a library or a file
    std::string _notificationFolderURL;
    std::string _notificationCloudID;
};

// These two bind a kind of sharing notification to its family.

template <typename Kind>
class FolderCollaborationNotificationBase : public Kind {
protected:
    const SharingFamily& family() const final { return kSharedFolders; }
};

template <typename Kind>
class DesignLibraryNotificationBase : public Kind {
protected:
    const SharingFamily& family() const final { return kSharedLibraries; }
};

}  // namespace RoriZazurOZ
