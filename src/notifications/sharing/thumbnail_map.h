// Which commented files have a thumbnail on disk, and which notifications asked for one.
//
// Thread-safe. The first notification to miss a thumbnail claims its download; later ones only wait. A download that
// fails keeps its claim, so the file is not tried again while its notifications live. Each entry belongs to one session
// (applet/generation.h): the first to ask in a later session starts the entry afresh, and whatever a notification or a
// job of an ended session does later leaves it alone.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "applet/generation.h"

namespace RoriZazurOZ {

struct AssetInfo {
    std::string iconPath;
    bool iconReady = false;
    bool claimed = false;
    std::vector<std::string> notificationIDs;  // in the order of asking; a download does not empty it
    generation::Generation session = 0;
};

class ThumbnailMap {
public:
    // Sets `iconPath` if the thumbnail is on disk. If not, and `addToWaitList` is set, the notification waits for it;
    // `needDownload` then says whether it holds the claim. False for an empty id.
    bool getAssetIconPath(const std::string& assetID, const std::string& notificationID, bool addToWaitList,
                          std::string& iconPath, bool& needDownload, generation::Generation session);
    // Records a download and hands out the ids that asked for it. False when none is left.
    bool updateAssetIconPath(const std::string& assetID, const std::string& iconPath,
                             std::vector<std::string>& notificationIDs, generation::Generation session);

    // For the holder of a claim who will not download after all; the next to ask gets the claim.
    void releaseClaim(const std::string& assetID, generation::Generation session);
    // Takes one id off an asset's list. The asset goes with its last id.
    void forget(const std::string& assetID, const std::string& notificationID, generation::Generation session);
    void clearMapAssetsInfo();

private:
    // By asset id. Guarded by GlobalContext::m_platLockAssetNotifications.
    std::map<std::string, AssetInfo> _mapAssetsInfo;
};

}  // namespace RoriZazurOZ
