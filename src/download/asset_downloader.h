// One file from the user's storage service, fetched on the calling thread. Any number may run side by side.
#pragma once

#include <cstdint>
#include <string>

namespace RoriZazurOZ {
namespace Asset_Downloader {

enum class ErrorInfo : std::int32_t {
    NETWORK_ERROR = 0,        // no usable answer from the server
    PROXY_AUTH_REQUIRED = 1,  // the proxy's credentials are missing or wrong
    DOWNLOAD_FAILED = 2,      // the server refused the file, or it could not be stored, or the session ended
    REQUEST_FAILED = 3,       // nothing was sent
    NOT_STARTED = 4,          // also after a success
};

}  // namespace Asset_Downloader

class AssetDownloader {
public:
    AssetDownloader(std::string url, std::string targetFolder, std::string targetFileName);

    void setProxyCredentials(std::string user, std::string password);

    // Blocks until the whole file is on disk, the download fails or the session ends. The request carries the user's
    // token, so the caller answers for the URL's host. Never throws.
    bool downloadAsset();
    Asset_Downloader::ErrorInfo getErrorInfo() const { return m_errorInfo; }

    // Has no effect: only the end of the session stops a download.
    bool stopDownload() { return true; }

private:
    bool fail(Asset_Downloader::ErrorInfo error);

    const std::string m_url;
    const std::string m_targetFolder;
    const std::string m_targetFileName;
    std::string m_proxyUser;
    std::string m_proxyPassword;
    Asset_Downloader::ErrorInfo m_errorInfo = Asset_Downloader::ErrorInfo::NOT_STARTED;
};

}  // namespace RoriZazurOZ
