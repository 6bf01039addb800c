#include "download/http_service_communicator.h"

#include <chrono>

#include "context/global_context.h"
#include "utils/held_locks.h"

namespace RoriZazurOZ {
namespace {

// How long the end of the session can go unnoticed. The end of the download wakes the wait at once.
constexpr std::chrono::milliseconds kStopCheckInterval{10};

}  // namespace

bool HttpServiceCommunicator::init(const HttpCommmunicatorInputParams& params) {
    closeDownloader();
    const TavikUtils::Hold lock(m_platLock);
    if (_downloadLibRef == nullptr && brakk::initLibRef(&_downloadLibRef) != brakk::DLE_OK) {
        return false;
    }
    if (brakk::createFileDownloader(&_downloadLibRef, &m_downloader) != brakk::DLE_OK) {
        closeDownloader();
        return false;
    }
    initilaizeDLEParamsFromHTTPParams(params);
    return true;
}

void HttpServiceCommunicator::initilaizeDLEParamsFromHTTPParams(const HttpCommmunicatorInputParams& params) {
    m_params.serverFullPath = params.url;
    m_params.resumeAllowed = false;
    m_params.preference.customHeaders = params.headers;
    m_params.preference.singleStream = true;
}

bool HttpServiceCommunicator::communicateWithServer(const std::string& targetFolder, const std::string& targetFileName,
                                                    const std::string& proxyUser, const std::string& proxyPassword,
                                                    brakk::ErrorStruct& error) {
    if (m_downloader == nullptr) {
        return false;
    }
    m_params.targetFolder = targetFolder;
    m_params.targetFileName = targetFileName;
    m_preference.proxyUserName = proxyUser;
    m_preference.proxyPassword = proxyPassword;
    return downloadCompleteFile(error) == kCompleted;
}

std::int32_t HttpServiceCommunicator::downloadCompleteFile(brakk::ErrorStruct& error) {
    std::int32_t result = startDownload();
    if (result == brakk::DLE_OK) {
        result = waitForEnd();
    }
    m_downloader->getError(error);
    // These downloads never resume, so nothing of one that did not complete is of use.
    if (result != kCompleted) {
        m_downloader->stop();
    }
    m_downloader->close();
    return result;
}

brakk::DLEResult HttpServiceCommunicator::startDownload() {
    m_preference.singleStream = true;
    brakk::DLEResult result = m_downloader->init(m_params);
    if (result == brakk::DLE_OK) {
        result = m_downloader->setPreference(m_preference);
    }
    return result == brakk::DLE_OK ? m_downloader->start() : result;
}

HttpServiceCommunicator::Result HttpServiceCommunicator::waitForEnd() const {
    while (GlobalContext::GetInstance()->CanContinueThread()) {
        switch (m_downloader->waitUntilEnded(kStopCheckInterval)) {
            using enum brakk::DownloadState;
            case COMPLETED:
                return kCompleted;
            case STOPPED:
                return kStopped;
            case PAUSED:
            case FINALIZE_FAILED:
            case FAILED:
                return kFailed;
            case RUNNING:
            case PAUSING:
            case STOPPING:
                break;
        }
    }
    return kStopped;
}

void HttpServiceCommunicator::closeDownloader() {
    if (m_downloader != nullptr) {
        brakk::closeFileDownloader(&m_downloader);
    }
}

void HttpServiceCommunicator::closeDownloadLibRef() {
    const TavikUtils::Hold lock(m_platLock);
    if (_downloadLibRef != nullptr) {
        brakk::closeLibRef(&_downloadLibRef);
    }
}

}  // namespace RoriZazurOZ
