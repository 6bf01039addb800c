// Timeline entries about who may use a shared item: someone else joined it, or someone changed the user's role in it.
#pragma once

#include <string>

#include "notifications/sharing/sharing_notification.h"

namespace RoriZazurOZ {

struct AccessKind {
    const char* className;
    const char* feedType;  // a change of role counts as its family's joining
    SharingTexts texts;
};

class AccessNotification : public SharingNotification {
public:
    bool takeActionOnItem(const std::string& actionXml) override;
    bool takeActionOnOSTrayItem(const std::string& /*actionXml*/) override { return openSharedItem(__func__); }
    std::string getContext() const override { return family().trayContext; }

private:
    virtual const AccessKind& kind() const = 0;
    const char* className() const override { return kind().className; }

    JsonFields payloadFields() override;
    void onItemURLRead() override { logItemURL(kind().feedType); }
    bool generateNotificationMessageString() override;
    void addMarkupAfterTime(TavikUtils::XMLElement notification) const override;

    DisplayName _notificationSenderUserID;
};

class FolderCollabNotificationAcceptOther final : public FolderCollaborationNotificationBase<AccessNotification> {
    const AccessKind& kind() const override;
};

class FolderCollabNotificationUpdateAccess final : public FolderCollaborationNotificationBase<AccessNotification> {
    const AccessKind& kind() const override;
};

class DesignLibraryNotificationAcceptOther final : public DesignLibraryNotificationBase<AccessNotification> {
    const AccessKind& kind() const override;
};

class DesignLibraryNotificationUpdateAccess final : public DesignLibraryNotificationBase<AccessNotification> {
    const AccessKind& kind() const override;
};

}  // namespace RoriZazurOZ
