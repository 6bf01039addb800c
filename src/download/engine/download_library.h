// Brakk, the download library. This is the only header that a client includes.
//
//     initLibRef -> createFileDownloader -> init -> setPreference -> start -> waitUntilEnded
//                -> (stop) -> close -> closeFileDownloader -> closeLibRef
//
// A file appears under its final name only when every byte of it is on disk, and it never replaces another file.
// Two downloads must not have the same target at the same time, since they would share a temp file. Nothing here
// throws.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace brakk {

// Clients mix these with result codes of their own, hence a plain enumeration.
enum DLEResult : std::int32_t {
    DLE_OK = 0,
    DLE_FAILED = -1,
    DLE_SEGMENT_FAILED = -2,
    DLE_INVALID_PARAM = -3,
    DLE_NOT_INITIALIZED = -4,
    DLE_NOTHING_TO_DO = 10,
    DLE_RUNNING = 20,
    DLE_ALREADY_INITIALIZED = 30,
};

inline constexpr std::uint32_t kDefaultSegmentSize = 2 * 1024 * 1024;
inline constexpr std::uint32_t kDefaultMaxRetryAfter = 60;

struct DLEPreference {
    // For these four, an empty text keeps the value given earlier. The last two are never sent.
    std::string proxyUserName;
    std::string proxyPassword;
    std::string userName;
    std::string password;
    std::uint32_t segmentSize = kDefaultSegmentSize;  // clamped to 64 KiB .. 4 MiB
    std::uint32_t threadCount = 0;                    // 1 to 15; anything else keeps the current count, at first 12
    std::uint64_t downloadStartAddress = 0;
    std::uint64_t noOfBytesToDownload = 0;  // 0: up to the end of the file
    bool singleStream = false;              // one plain GET: no HEAD, no ranges, no resume, no time limit
    std::map<std::string, std::string> customHeaders;
    bool noRetrialOnHttpErrors = false;
    std::uint32_t maxRetryAfter = kDefaultMaxRetryAfter;  // seconds; a server that asks for more fails the download
    bool replaceCustomHeaders = false;                    // false: merge into the headers given earlier
};

struct DLEParams {
    std::string serverFullPath;  // the URL
    std::string targetFolder;    // created if missing
    std::string targetFileName;  // empty: the last path element of the URL
    std::string userAgent;
    std::string referer;  // never sent
    DLEPreference preference;
    bool adaptiveThreads = true;
    bool resumeAllowed = true;
};

enum class ErrorAction : std::uint32_t {
    ACTION_PAUSE = 0,
    ACTION_RETRY = 1,
    ACTION_FATAL = 2,
    ACTION_FATAL_CLEANUP = 3,
    ACTION_RESTART_REQUIRED = 4,
    ACTION_RETRY_AFTER_WAIT = 5,
    ACTION_RETRY_LIMIT = 6,
    ACTION_NONE = 7,
};

// The values of ErrorStruct::errorCode.
enum ErrorCode : std::int32_t {
    kErrorNone = 0,
    kErrorNotFound = -4,
    kErrorServerAuth = -7,
    kErrorProxyAuth = -8,
    kErrorJobCreation = -9,
    kErrorInvalidRequest = -10,
    kErrorPartNotSupported = -15,
    kErrorAccessDenied = -20,
    kErrorDiskFull = -30,
    kErrorHttp = -40,
    kErrorConnection = -45,
    kErrorServerUnreachable = -50,
    kErrorFileChanged = -55,
    kErrorSegmentValidation = -60,
    kErrorFileSystem = -70,
    kErrorInvalidPath = -80,
    kErrorFinalNameTaken = -100,
};

struct ErrorStruct {
    std::int32_t errorCode = kErrorNone;
    std::int32_t statusCode = 0;  // an HTTP status, or the error number of the transport or the file system
    std::string errorMessage;
    std::uint32_t waitSeconds = 0;
    bool recoverable = true;  // false: what was fetched so far is of no use to a later attempt
    ErrorAction action = ErrorAction::ACTION_PAUSE;
};

// A client sees RUNNING from `start` until the download has ended, and then exactly one of the final states.
// PAUSING and STOPPING are never reported.
enum class DownloadState : std::uint32_t {
    PAUSING = 0,
    PAUSED = 1,  // given up after errors that may pass; only `stop` or `close` can follow
    STOPPING = 2,
    STOPPED = 3,  // not started, or ended by `stop` or `close`; never a success
    RUNNING = 4,
    COMPLETED = 5,
    FINALIZE_FAILED = 6,  // every byte arrived, but the file could not get its final name
    FAILED = 7,
};

struct DownloadProgress {
    std::uint64_t downloadedBytes = 0;  // counts whole segments that are on disk
    std::uint32_t reserved = 0;
    DownloadState status = DownloadState::STOPPED;
};

class FileDownloadManager;

// One download. Any thread may call any operation, also while another thread is inside one.
class FileDownloader {
public:
    FileDownloader();
    ~FileDownloader();

    DLEResult init(const DLEParams& params);
    // Refused while the download runs.
    DLEResult setPreference(const DLEPreference& preference);
    // Prepares the files and returns with the transfer running in the background. Unless the download is
    // single-stream, it first asks the server about the file; `stop` and `close` cut that short and make it fail.
    DLEResult start();

    // Returns the status as soon as it is not RUNNING, or RUNNING once `limit` has passed.
    DownloadState waitUntilEnded(std::chrono::milliseconds limit = std::chrono::milliseconds::max()) const;
    DLEResult getProgress(DownloadProgress& progress) const;
    // The error is in place before PAUSED, FAILED or FINALIZE_FAILED can be seen.
    DLEResult getError(ErrorStruct& error) const;

    // Both end the download promptly, whatever it is waiting for, and leave no thread behind. `stop` removes the
    // partial files (never a completed one); `close` keeps those that a later start can resume from, and a whole file
    // that could not get its final name, and `init` may follow it. A download that is FAILED has already removed the
    // rest.
    DLEResult stop();
    DLEResult close();

private:
    std::unique_ptr<FileDownloadManager> m_manager;
};

struct DownloadLibRef;

// Each of these takes the address of a handle that is null while closed. Open and close the library only while no
// download runs, and from one thread at a time.
DLEResult initLibRef(DownloadLibRef** library);
DLEResult closeLibRef(DownloadLibRef** library);
DLEResult createFileDownloader(DownloadLibRef** library, FileDownloader** downloader);
// Closes the downloader and deletes it.
DLEResult closeFileDownloader(FileDownloader** downloader);

}  // namespace brakk
