// The timeline entry for a comment on a file in a shared folder.
//
// The first comment on a file queues a job on the pool to fetch the file's thumbnail for all comments on it. The job
// carries copies of what the parse has fixed and downloads outside the manager's lock; under it, it hands the path to
// the comments of its session that the lists still hold, by id. So a reset may free the comment while the job runs.
#pragma once

#include <string>

#include "applet/generation.h"
#include "jobs/job_base.h"
#include "notifications/sharing/asset_reference.h"
#include "notifications/sharing/sharing_notification.h"

namespace RoriZazurOZ {

class FolderCollabNotificationAssetComment final : public FolderCollaborationNotificationBase<SharingNotification> {
public:
    ~FolderCollabNotificationAssetComment() override;

    // False for a payload without a comment, and when a thumbnail is needed and there is no pool to fetch it.
    bool parseNotification(const NotificationDocument& document) override;

    bool takeActionOnItem(const std::string& actionXml) override;
    bool takeActionOnOSTrayItem(const std::string& /*actionXml*/) override { return openFilePage(); }
    std::string getContext() const override { return kRestrictPopup; }

private:
    friend class ThumbnailJob;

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

// Fetches the thumbnail of one commented file for the comments on it that one session filed. It owns what it works
// from.
class ThumbnailJob final : public JobBase {
public:
    ThumbnailJob(AssetReference asset, std::string assetUrl, std::string notificationId,
                 generation::Generation session);

    bool processJob() override;

private:
    const AssetReference m_asset;
    const std::string m_assetUrl;
    const std::string m_notificationId;  // of the comment that queued it, for the log
    const generation::Generation m_session;
};

}  // namespace RoriZazurOZ
