#include "context/user_settings.h"

#include <utility>

#include "platform/settings.h"
#include "utils/held_locks.h"

namespace RoriZazurOZ {

UserSettings::UserSettings()
    : m_webServerUrl(platform::settings::webServerUrl()), m_assetServerUrl(platform::settings::assetServerUrl()) {}

std::string UserSettings::userId() const {
    const TavikUtils::Hold lock(m_listsLock);
    return m_userId;
}

void UserSettings::setUserId(std::string id) {
    const TavikUtils::Hold lock(m_listsLock);
    m_userId = std::move(id);
}

std::vector<std::string> UserSettings::whitelistedUrls() const {
    const TavikUtils::Hold lock(m_listsLock);
    return m_whitelistedUrls;
}

void UserSettings::addWhitelistedUrls(const std::vector<std::string>& urls) {
    const TavikUtils::Hold lock(m_listsLock);
    m_whitelistedUrls.insert(m_whitelistedUrls.end(), urls.begin(), urls.end());
}

std::string UserSettings::webServerUrl() const {
    const TavikUtils::Hold lock(m_listsLock);
    return m_webServerUrl;
}

void UserSettings::setWebServerUrl(std::string url) {
    const TavikUtils::Hold lock(m_listsLock);
    m_webServerUrl = std::move(url);
}

std::string UserSettings::assetServerUrl() const {
    const TavikUtils::Hold lock(m_listsLock);
    return m_assetServerUrl;
}

void UserSettings::setAssetServerUrl(std::string url) {
    const TavikUtils::Hold lock(m_listsLock);
    m_assetServerUrl = std::move(url);
}

CloudProperties UserSettings::cloud(const std::string& id) const {
    const TavikUtils::Hold lock(m_listsLock);
    const auto found = m_cloudList.find(id);
    return found == m_cloudList.end() ? CloudProperties{} : found->second;
}

void UserSettings::setCloudList(CloudList clouds) {
    const TavikUtils::Hold lock(m_listsLock);
    m_cloudList = std::move(clouds);
}

}  // namespace RoriZazurOZ
