// The timeline entry for a comment on a file in a shared folder.
//
// The first comment on a file queues itself on the job pool to fetch the file's thumbnail for all comments on it. The
// job downloads outside the manager's lock, from what the parse has fixed; the pool stops before the object dies.
#pragma once

#include <string>

#include "applet/generation.h"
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
    void takeThumbnail(const std::string& path);
    bool openFilePage() const;

    bool _notificationCommentFound = false;
    DisplayName _notificationComment;
    std::string _notificationAssetIconPath;  // empty until the thumbnail is on disk
    AssetReference m_asset;
    // The session that filed it, for the map of thumbnails.
    const generation::Generation m_session = generation::ofThisThread();
};

}  // namespace RoriZazurOZ
