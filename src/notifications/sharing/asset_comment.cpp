#include "notifications/sharing/asset_comment.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "applet/log.h"
#include "context/global_context.h"
#include "context/view_message.h"
#include "notifications/core/actions.h"
#include "notifications/core/notifications_manager.h"
#include "notifications/core/notifications_util.h"
#include "notifications/sharing/cloud_pages.h"
#include "notifications/sharing/thumbnail_download.h"
#include "notifications/sharing/thumbnail_map.h"
#include "strings/display_data.h"
#include "utils/held_locks.h"
#include "utils/lasting.h"

namespace RoriZazurOZ {
namespace {

using enum DisplayText;

// The toast's texts end in one more placeholder, for the comment.
constexpr SharingTexts kTexts{FolderAssetComment, TrayFolderAssetComment, FolderAssetCommentEnterprise,
                              TrayFolderAssetCommentEnterprise};

// Made when the module is loaded, and never destroyed: a job may still use it while the process ends.
TavikUtils::Lasting<ThumbnailMap> thumbnails;

void announceThumbnail(const std::vector<std::string>& ids, const std::string& path) {
    ViewMessage message("UpdateAssetThumbnail");
    const TavikUtils::XMLElement notification = message.data().child("Notifications").child("Notification");
    const TavikUtils::XMLElement list = notification.child("ids");
    for (const std::string& id : ids) {
        list.add("id", id);
    }
    notification.add("assetPath", path);
    HOME_LOG(Debug, "Sending icon information to UI : %s", message.envelope().c_str());
    message.send();
}

}  // namespace

FolderCollabNotificationAssetComment::~FolderCollabNotificationAssetComment() {
    const TavikUtils::HeldLocks::Quiet quiet;  // a destructor cannot unwind for a thread that the host ends
    thumbnails->forget(m_asset.assetID, m_notificationId, m_session);
}

bool FolderCollabNotificationAssetComment::parseNotification(const NotificationDocument& document) {
    if (!readDocument(document)) {
        return false;
    }
    if (!_notificationCommentFound) {
        HOME_LOG(Error, "failed to get comment from FolderCollabNotificationAssetComment notification.. %s",
                 document.text.c_str());
        return false;
    }

    bool needDownload = false;
    thumbnails->getAssetIconPath(m_asset.assetID, m_notificationId, true, _notificationAssetIconPath, needDownload,
                                 m_session);
    // Nothing may fail once the job is queued: the pool would be left with a deleted object.
    const bool parsed = generateNotificationXML() && (!needDownload || queueThumbnailJob());
    if (!parsed && needDownload) {
        thumbnails->releaseClaim(m_asset.assetID, m_session);
    }
    return parsed;
}

JsonFields FolderCollabNotificationAssetComment::payloadFields() {
    JsonFields fields = SharingNotification::payloadFields();
    const auto readComment = [this](const std::string& comment) {
        _notificationComment.raw = comment;
        _notificationCommentFound = true;
    };
    fields.push_back({".comment", readComment});
    fields.push_back({".asset.region", &m_asset.region});
    return fields;
}

bool FolderCollabNotificationAssetComment::generateNotificationMessageString() {
    setMessages(kTexts, _notificationUser.htmlName(), htmlLink(kItemLink, _notificationFolderName.html()));
    getModifiedLocString(m_osTrayMessage, hasCloudId() ? "{3}" : "{2}", _notificationComment.raw);
    m_osTrayTitle = localized(TitleFolderAssetComment);
    return true;
}

void FolderCollabNotificationAssetComment::addMarkupAfterTime(TavikUtils::XMLElement notification) const {
    const TavikUtils::XMLElement payload = notification.child("payload");
    if (!_notificationAssetIconPath.empty()) {
        payload.add("projectIcon", _notificationAssetIconPath);
    }
    payload.add("comment", localized(Quotes, {_notificationComment.html()}));
}

// --- The thumbnail.

bool FolderCollabNotificationAssetComment::queueThumbnailJob() {
    GlobalContext& context = *GlobalContext::GetInstance();
    if (!context.hasJobPool()) {
        HOME_LOG(Warn, "FolderCollabNotificationAssetComment::parseNotification : jobManager not initialized.");
        return false;
    }
    if (!context.addJob(std::make_shared<ThumbnailJob>(m_asset, _notificationFolderURL, m_notificationId, m_session))) {
        HOME_LOG(Warn, "FolderCollabNotificationAssetComment::parseNotification : Error initializing jobManager.");
        return false;
    }
    return true;
}

ThumbnailJob::ThumbnailJob(AssetReference asset, std::string assetUrl, std::string notificationId,
                           generation::Generation session)
    : m_asset(std::move(asset)),
      m_assetUrl(std::move(assetUrl)),
      m_notificationId(std::move(notificationId)),
      m_session(session) {}

bool ThumbnailJob::processJob() {
    const generation::Scope scope(m_session);
    const std::optional<std::string> path = downloadThumbnail(m_asset, m_assetUrl);
    if (!path) {
        return false;
    }

    NotificationsManager& manager = *GlobalContext::GetInstance()->m_notificationsManager;
    const auto lock = manager.lock();
    std::vector<std::string> waiting;
    if (!thumbnails->updateAssetIconPath(m_asset.assetID, *path, waiting, m_session)) {
        HOME_LOG(Warn, "Failed to send Update Icon notification for Notification ID: %s", m_notificationId.c_str());
        return false;
    }
    for (const std::string& id : waiting) {
        NotificationBase* entry = manager.getNotificationObject(NotificationsUtil::decoded(id));
        if (auto* comment = dynamic_cast<FolderCollabNotificationAssetComment*>(entry);
            comment != nullptr && comment->m_session == m_session) {
            comment->takeThumbnail(*path);
        }
    }
    announceThumbnail(waiting, *path);
    return true;
}

// The announcement serves only entries that the view holds now. One that it gets later needs the path in its markup.
void FolderCollabNotificationAssetComment::takeThumbnail(const std::string& path) {
    _notificationAssetIconPath = path;
    discardMarkup();
}

// --- Clicks.

bool FolderCollabNotificationAssetComment::takeActionOnItem(const std::string& actionXml) {
    reportEvent(feedReadEvent("FolderCollabAssetComment"));
    const std::optional<std::string> link = clickedLink(actionXml);
    if (!link) {
        return false;
    }
    return link == kAvatarLink ? openGalvoroPage(_notificationUser.profileUrl) : openFilePage();
}

bool FolderCollabNotificationAssetComment::openFilePage() const {
    if (_notificationFolderURL.empty()) {
        return false;
    }
    if (hasCloudId()) {
        openEnterpriseCloudPage(_notificationFolderURL, _notificationCloudID);
    } else {
        openPublicCloudPage(activityPageOf(_notificationFolderURL));
    }
    return true;
}

}  // namespace RoriZazurOZ
