#include "download/asset_downloader.h"

#include <utility>

#include "applet/log.h"
#include "download/http_service_communicator.h"
#include "platform/thread_end.h"

namespace RoriZazurOZ {
namespace {

using Asset_Downloader::ErrorInfo;

constexpr int kBadRequest = 400;
constexpr int kForbidden = 403;
constexpr int kNotFound = 404;

bool isRefusal(int status) {
    return status == kBadRequest || status == kForbidden || status == kNotFound;
}

ErrorInfo categoryOf(const brakk::ErrorStruct& error) {
    switch (error.errorCode) {
        case brakk::kErrorServerUnreachable:
        case brakk::kErrorConnection:
        case brakk::kErrorHttp:
            return isRefusal(error.statusCode) ? ErrorInfo::DOWNLOAD_FAILED : ErrorInfo::NETWORK_ERROR;
        case brakk::kErrorProxyAuth:
            return ErrorInfo::PROXY_AUTH_REQUIRED;
        default:
            return ErrorInfo::DOWNLOAD_FAILED;
    }
}

}  // namespace

AssetDownloader::AssetDownloader(std::string url, std::string targetFolder, std::string targetFileName)
    : m_url(std::move(url)), m_targetFolder(std::move(targetFolder)), m_targetFileName(std::move(targetFileName)) {}

void AssetDownloader::setProxyCredentials(std::string user, std::string password) {
    m_proxyUser = std::move(user);
    m_proxyPassword = std::move(password);
}

bool AssetDownloader::downloadAsset() try {
    m_errorInfo = ErrorInfo::NOT_STARTED;
    HttpCommmunicatorInputParams request;
    HttpServiceCommunicator communicator;
    if (!createGetRequest(request, m_url) || !communicator.init(request)) {
        return fail(ErrorInfo::REQUEST_FAILED);
    }
    brakk::ErrorStruct error;
    return communicator.communicateWithServer(m_targetFolder, m_targetFileName, m_proxyUser, m_proxyPassword, error) ||
           fail(categoryOf(error));
} catch (...) {
    platform::thread_end::rethrowIfEnding();
    HOME_LOG(Error, "Exception in AssetDownloader::downloadAsset");
    return fail(ErrorInfo::REQUEST_FAILED);
}

bool AssetDownloader::fail(ErrorInfo error) {
    m_errorInfo = error;
    return false;
}

}  // namespace RoriZazurOZ
