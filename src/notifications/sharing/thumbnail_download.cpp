#include "notifications/sharing/thumbnail_download.h"

#include <algorithm>

#include "applet/log.h"
#include "clients/container_client.h"
#include "context/dovrel_utils.h"
#include "context/global_context.h"
#include "download/asset_downloader.h"
#include "utils/file_utils.h"
#include "utils/string_utils.h"

namespace RoriZazurOZ {
namespace {

namespace FileUtils = TavikUtils::FileUtils;

constexpr int kLookUpTimeoutSeconds = 60;

GlobalContext& context() {
    return *GlobalContext::GetInstance();
}

// Where the asset is, as a path below `serverUrl`.
std::optional<std::string> mapAssetIDToURI(const AssetReference& asset, const std::string& assetUrl,
                                           const std::string& serverUrl) {
    TavikUtils::HTTPRequest request{.url = serverUrl, .method = "HEAD", .timeout = kLookUpTimeoutSeconds};
    if (!DovrelUtils::addServiceCredentials(request.headers)) {
        return std::nullopt;
    }
    const std::optional<std::string> mappedID = asset.getMappedAssetID(assetUrl);
    if (!mappedID) {
        return std::nullopt;
    }
    request.path = resolvePath(*mappedID);

    TavikUtils::HTTPConnector connector;
    if (ProxyCredentials proxy; context().m_containerClient->getProxyCredentials(proxy)) {
        connector.setProxyCredentials(proxy.userName, proxy.password);
    }
    TavikUtils::HTTPHeaderMap headers;
    std::string body;
    const TavikUtils::HTTPConnectorResponse result =
        connector.sendHTTPRequest(request, &headers, body, context().sessionStopToken());
    if (!context().CanContinueThread()) {
        return std::nullopt;
    }
    if (result != TavikUtils::kHTTPConnectorSuccess) {
        HOME_LOG(Warn, "Failed to get asset ID mapping. HTTP request failed : %d", result);
        return std::nullopt;
    }

    for (const auto& [name, value] : headers) {
        if (StringUtils::EqualsIgnoreCase(name, "Content-Location")) {
            HOME_LOG(Debug, "Got mapped URI : %s", value.c_str());
            return value.substr(std::min(value.find_first_not_of(' '), value.size()));
        }
    }
    return std::nullopt;
}

// The session's folder or, failing that, a new one for this download alone.
std::optional<std::string> downloadFolder() {
    std::string folder = context().downloadFolderPath();
    if (!folder.empty() && FileUtils::PathExists(folder)) {
        return folder;
    }
    if (!FileUtils::GetDirectoryPath(FileUtils::kPathTypeTemp, folder)) {
        return std::nullopt;
    }
    FileUtils::AppendPath(folder, StringUtils::GUIDString());
    HOME_LOG(Debug, "Creating download folder for Asset thumbnail : %s", folder.c_str());
    return FileUtils::CreateDirectoryAtPath(folder) ? std::optional(folder) : std::nullopt;
}

std::optional<std::string> downloadToNewFile(const std::string& url) {
    std::string path;
    Asset_Downloader::ErrorInfo error = Asset_Downloader::ErrorInfo::REQUEST_FAILED;
    if (const std::optional<std::string> folder = downloadFolder()) {
        const std::string name = StringUtils::GUIDString();
        path = *folder + '/' + name;

        AssetDownloader downloader(url, *folder, name);
        if (ProxyCredentials proxy; context().m_containerClient->getProxyCredentials(proxy) &&
                                    !proxy.userName.empty() && !proxy.password.empty()) {
            downloader.setProxyCredentials(proxy.userName, proxy.password);
        }
        if (downloader.downloadAsset()) {
            return path;
        }
        error = downloader.getErrorInfo();
    }
    HOME_LOG(Warn, "Failed to download asset to path : %s, Error : %d", path.c_str(), static_cast<int>(error));
    return std::nullopt;
}

}  // namespace

std::optional<std::string> downloadThumbnail(const AssetReference& asset, const std::string& assetUrl) {
    if (!context().CanContinueThread()) {
        return std::nullopt;
    }
    // Both requests carry the token, and the thumbnail's URL has the origin of the server's.
    const std::string serverUrl = context().m_userSettings.assetServerUrl();
    if (!DovrelUtils::mayCarryToken(serverUrl, "downloadThumbnail")) {
        return std::nullopt;
    }
    const std::optional<std::string> assetURI = mapAssetIDToURI(asset, assetUrl, serverUrl);
    if (!context().CanContinueThread()) {
        return std::nullopt;
    }
    const std::optional<std::string> url = assetURI ? thumbnailUrl(serverUrl, *assetURI) : std::nullopt;
    if (!url) {
        HOME_LOG(Warn, "Failed to map Asset URL to URI : %s", assetUrl.c_str());
        return std::nullopt;
    }
    HOME_LOG(Debug, "Downloading thumbnail : serverURL : %s", url->c_str());
    return downloadToNewFile(*url);
}

}  // namespace RoriZazurOZ
