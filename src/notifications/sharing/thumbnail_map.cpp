#include "notifications/sharing/thumbnail_map.h"

#include "context/global_context.h"
#include "utils/file_utils.h"
#include "utils/held_locks.h"

namespace RoriZazurOZ {
namespace {

bool isFile(const std::string& path) {
    bool isFolder = false;
    return TavikUtils::FileUtils::PathExists(path, isFolder) && !isFolder;
}

}  // namespace

bool ThumbnailMap::getAssetIconPath(const std::string& assetID, const std::string& notificationID, bool addToWaitList,
                                    std::string& iconPath, bool& needDownload, generation::Generation session) {
    needDownload = false;
    if (assetID.empty() || notificationID.empty()) {
        return false;
    }

    const TavikUtils::Hold lock(GlobalContext::m_platLockAssetNotifications);
    if (const auto known = _mapAssetsInfo.find(assetID); known != _mapAssetsInfo.end()) {
        if (known->second.session > session) {
            return true;  // its session has ended
        }
        if (known->second.session < session) {
            known->second = AssetInfo{.session = session};
        }
    }
    if (const auto known = _mapAssetsInfo.find(assetID); known != _mapAssetsInfo.end() && known->second.iconReady) {
        AssetInfo& asset = known->second;
        asset.iconReady = isFile(asset.iconPath);
        iconPath = asset.iconReady ? asset.iconPath : "";
        if (asset.iconReady) {
            return true;
        }
    }
    if (addToWaitList) {
        AssetInfo& asset = _mapAssetsInfo.try_emplace(assetID, AssetInfo{.session = session}).first->second;
        asset.notificationIDs.push_back(notificationID);
        needDownload = !asset.claimed;
        asset.claimed = true;
    }
    return true;
}

bool ThumbnailMap::updateAssetIconPath(const std::string& assetID, const std::string& iconPath,
                                       std::vector<std::string>& notificationIDs, generation::Generation session) {
    const TavikUtils::Hold lock(GlobalContext::m_platLockAssetNotifications);
    const auto known = _mapAssetsInfo.find(assetID);
    if (known == _mapAssetsInfo.end() || known->second.session != session || iconPath.empty()) {
        return false;
    }
    AssetInfo& asset = known->second;
    asset.iconPath = iconPath;
    asset.iconReady = true;
    asset.claimed = false;
    notificationIDs = asset.notificationIDs;
    return true;
}

void ThumbnailMap::releaseClaim(const std::string& assetID, generation::Generation session) {
    const TavikUtils::Hold lock(GlobalContext::m_platLockAssetNotifications);
    if (const auto known = _mapAssetsInfo.find(assetID);
        known != _mapAssetsInfo.end() && known->second.session == session) {
        known->second.claimed = false;
    }
}

void ThumbnailMap::forget(const std::string& assetID, const std::string& notificationID,
                          generation::Generation session) {
    const TavikUtils::Hold lock(GlobalContext::m_platLockAssetNotifications);
    if (const auto known = _mapAssetsInfo.find(assetID);
        known != _mapAssetsInfo.end() && known->second.session == session) {
        std::erase(known->second.notificationIDs, notificationID);
        if (known->second.notificationIDs.empty()) {
            _mapAssetsInfo.erase(known);
        }
    }
}

void ThumbnailMap::clearMapAssetsInfo() {
    const TavikUtils::Hold lock(GlobalContext::m_platLockAssetNotifications);
    _mapAssetsInfo.clear();
}

}  // namespace RoriZazurOZ
