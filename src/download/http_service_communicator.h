// One single-stream download through the download library. An object belongs to one thread.
//
// All objects share the library, which the first `init` opens and which stays open until closeDownloadLibRef.
#pragma once

#include <cstdint>
#include <string>

#include "download/engine/download_library.h"
#include "download/http_communicator_input_params.h"
#include "jobs/platform_lock.h"

namespace RoriZazurOZ {

class HttpServiceCommunicator {
public:
    // What downloadCompleteFile adds to the library's own results.
    enum Result : std::int32_t { kCompleted = 0, kStopped = -5, kFailed = -999 };

    HttpServiceCommunicator() = default;
    ~HttpServiceCommunicator() { closeDownloader(); }
    HttpServiceCommunicator(const HttpServiceCommunicator&) = delete;
    HttpServiceCommunicator& operator=(const HttpServiceCommunicator&) = delete;

    // Takes a fresh downloader for the request.
    bool init(const HttpCommmunicatorInputParams& params);
    // Blocks until the download or the session ends. Without `init` it fails and leaves `error` alone.
    bool communicateWithServer(const std::string& targetFolder, const std::string& targetFileName,
                               const std::string& proxyUser, const std::string& proxyPassword,
                               brakk::ErrorStruct& error);
    void closeDownloader();

    // Only while no download runs.
    static void closeDownloadLibRef();

    // Guards _downloadLibRef; usable between `initialize` and `finalize`.
    static inline PlatformLock m_platLock;

private:
    void initilaizeDLEParamsFromHTTPParams(const HttpCommmunicatorInputParams& params);
    // Always fills `error`. A download that does not complete leaves no partial file.
    std::int32_t downloadCompleteFile(brakk::ErrorStruct& error);
    brakk::DLEResult startDownload();
    Result waitForEnd() const;

    static inline brakk::DownloadLibRef* _downloadLibRef = nullptr;

    brakk::DLEParams m_params;
    brakk::DLEPreference m_preference;
    brakk::FileDownloader* m_downloader = nullptr;  // owned; the library makes and deletes it
};

}  // namespace RoriZazurOZ
