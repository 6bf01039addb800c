// The timeline entry for a comment on a file in a shared folder.
//
// The first comment on a file queues itself on the job pool to fetch the file's thumbnail for all comments on it. The
// job runs outside the manager's lock and reads only what the parse has fixed; the pool stops before the object dies.
#pragma once

#include <string>

#include "notifications/sharing/asset_reference.h"
#include "notifications/sharing/sharing_notification.h"

namespace RoriZazurOZ {

class FolderCollabNotificationAssetComment final : public FolderCollaborationNotificationBase<SharingNotification> {
public:
    ~FolderCollabNotificationAssetComment() override;

    // False for a payload without a comment, and when a thumbnail is needed and there is no pool to fetch it.
    bool parseNotification(const NotificationDocument& document) override;
    bool processJob() override;

    bool takeActionOnItem(const std::string& actionXml) override;
    bool takeActionOnOSTrayItem(const std::string& /*actionXml*/) override { return openFilePage(); }
    std::string getContext() const override { return kRestrictPopup; }

private:
    const char* className() const override { return "FolderCollabNotificationAssetComment"; }

    std::string itemPath() const override { return ".asset"; }
    JsonFields payloadFields() override;
    void onItemURLRead() override { m_asset.getAssetIDAndLocation(_notificationFolderURL); }
    bool generateNotificationMessageString() override;
    void addMarkupAfterTime(TavikUtils::XMLElement notification) const override;

    bool queueThumbnailJob();
    bool openFilePage() const;

    bool _notificationCommentFound = false;
    DisplayName _notificationComment;
    std::string _notificationAssetIconPath;  // the markup has it only if it was known at the parse
    AssetReference m_asset;
};

}  // namespace RoriZazurOZ
