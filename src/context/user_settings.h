// What the host has told the module about the user and the user's servers. It survives sign-out.
// Thread-safe: everything is handed out as a copy.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "utils/held_locks.h"

namespace RoriZazurOZ {

struct CloudProperties {
    std::string name;
    std::string assetStorageUri;
    std::string jumpTargetClientId;
    std::string jumpTargetScope;
    std::string fileViewUri;
};

class UserSettings {
public:
    using CloudList = std::map<std::string, CloudProperties>;

    // The two server addresses start from the process's settings.
    UserSettings();

    std::string userId() const;
    void setUserId(std::string id);

    std::vector<std::string> whitelistedUrls() const;
    void addWhitelistedUrls(const std::vector<std::string>& urls);

    std::string webServerUrl() const;
    void setWebServerUrl(std::string url);
    std::string assetServerUrl() const;
    void setAssetServerUrl(std::string url);

    // An unknown id gives an empty record.
    CloudProperties cloud(const std::string& id) const;
    void setCloudList(CloudList clouds);

private:
    mutable TavikUtils::Mutex m_listsLock;  // a leaf; guards all that follows
    std::string m_userId;
    std::vector<std::string> m_whitelistedUrls;
    std::string m_webServerUrl;
    std::string m_assetServerUrl;
    CloudList m_cloudList;
};

}  // namespace RoriZazurOZ
