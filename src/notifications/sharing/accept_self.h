// Timeline entries that record the user's own joining of a shared item. They raise no toast.
#pragma once

#include <string>

#include "notifications/sharing/sharing_notification.h"

namespace RoriZazurOZ {

class AcceptSelfNotification : public SharingNotification {
public:
    // Opens the item, wherever the click fell.
    bool takeActionOnItem(const std::string& actionXml) override;

protected:
    std::string itemLink() const;

private:
    virtual const char* feedType() const = 0;
    void onItemURLRead() override { logItemURL(feedType()); }
};

// Held like any other entry, but never shown.
class FolderCollabNotificationAcceptSelf final : public FolderCollaborationNotificationBase<AcceptSelfNotification> {
public:
    bool getIfNotificationToBeShownOnUI() const override { return false; }

private:
    const char* className() const override { return "FolderCollabNotificationAcceptSelf"; }
    const char* feedType() const override { return "FolderCollabAcceptSelf"; }
    std::string typeInMarkup() const override { return m_type; }
    bool generateNotificationMessageString() override;
};

class DesignLibraryNotificationAcceptSelf final : public DesignLibraryNotificationBase<AcceptSelfNotification> {
    const char* className() const override { return "DesignLibraryNotificationAcceptSelf"; }
    const char* feedType() const override { return "DesignLibraryAcceptSelf"; }
    bool generateNotificationMessageString() override;
};

}  // namespace RoriZazurOZ
