#include "download/engine/remote_file.h"

#include "download/engine/engine_log.h"
#include "download/engine/error_manager.h"
#include "download/engine/http_status.h"
#include "download/engine/interruptible_sleep.h"
#include "download/engine/number_text.h"

namespace brakk {
namespace {

constexpr int kMaxAttempts = 5;
constexpr std::chrono::seconds kMaxTimeForAttempts{121};
constexpr std::chrono::milliseconds kPauseBetweenAttempts{100};
constexpr std::uint64_t kProbeSize = 2;

// The retries of one question, judged by an error policy of their own.
class Attempts {
public:
    bool isWorthRetrying(const DownloadErrorRecord& failure) {
        return m_policy.processError(failure) == ErrorAction::ACTION_RETRY;
    }
    // Count a failed attempt and return false when there is to be no other. The first pauses only before another;
    // the second pauses in any case, and then decides.
    bool pauseBeforeNext(const std::stop_token& stop) {
        ++m_count;
        return mayGoOn() && sleepFor(kPauseBetweenAttempts, stop);
    }
    bool pauseThenDecide(const std::stop_token& stop) {
        ++m_count;
        return sleepFor(kPauseBetweenAttempts, stop) && mayGoOn();
    }

    const ErrorStruct& error() const { return m_policy.getError(); }
    int count() const { return m_count; }
    int seconds() const { return static_cast<int>(elapsed() / std::chrono::seconds(1)); }

private:
    Clock::duration elapsed() const { return Clock::now() - m_start; }
    bool mayGoOn() const { return m_count < kMaxAttempts && elapsed() < kMaxTimeForAttempts; }

    ErrorManager m_policy;
    Clock::time_point m_start = Clock::now();
    int m_count = 0;
};

}  // namespace

std::optional<std::uint64_t> fetchRemoteFileSize(HttpDownloader& http, const std::stop_token& stop) {
    Attempts attempts;
    do {
        const auto size = http.getRemoteFileSize();
        if (size || !attempts.isWorthRetrying(http.getError())) {
            return size;
        }
        getEngineLogger().info(
            "some intermittent error while fetching remote file size. Retrying now. Error code is %d and error type is "
            "%d",
            attempts.error().statusCode, attempts.error().errorCode);
    } while (attempts.pauseBeforeNext(stop));
    getEngineLogger().info("Retry Count: %d reached for retriving file size and total time taken in seconds is %d",
                           attempts.count(), attempts.seconds());
    return std::nullopt;
}

RangeSupport checkByteRangeSupport(HttpDownloader& http, const std::stop_token& stop, std::uint64_t fileSize,
                                   const FileVersion& version, bool forceHead) {
    auto& log = getEngineLogger();
    if ((forceHead || http.getStatusCode() == 0) && !http.createAndSendRequest()) {
        return RangeSupport::Unknown;
    }
    log.trace(
        "Header Field for Accept-Ranges is %s But skipping it as it can be wrong if the Firewall/Proxy is there in "
        "network",
        http.getResponseHeader("Accept-Ranges").c_str());
    if (fileSize < kProbeSize) {
        return RangeSupport::Yes;
    }

    Attempts attempts;
    while (!http.sendRangedGetRequest({fileSize - kProbeSize, kProbeSize}, ifRangeFor(version))) {
        if (!attempts.isWorthRetrying(http.getError())) {
            return RangeSupport::Unknown;
        }
        log.warn("",
                 "Byte-Range Call: some intermittent error while fetching remote file size. Retrying now. Error code "
                 "is %d and error type is %d",
                 attempts.error().errorCode, static_cast<int>(http.getError().type));
        if (!attempts.pauseThenDecide(stop)) {
            log.warn("", "Byte-Range Call: Retry Count: %d reached for byte and total time taken in seconds is %d",
                     attempts.count(), attempts.seconds());
            return RangeSupport::Unknown;
        }
    }

    const std::string length = http.getResponseHeader("Content-Length");
    if (http.getStatusCode() != kHttpPartialContent || length != u64ToString(kProbeSize)) {
        log.warn(
            "", "Status Code: %d and Content-Length: %s does not match the criteria of byte range acceptance by server",
            http.getStatusCode(), length.c_str());
        return RangeSupport::No;
    }
    return RangeSupport::Yes;
}

FileVersion versionOf(const HttpDownloader& http) {
    return {.etag = http.getResponseHeader("ETag"), .lastModified = http.getResponseHeader("Last-Modified")};
}

std::optional<RemoteVersion> fetchRemoteVersion(HttpDownloader& http) {
    const char* failure = nullptr;
    if (!http.init()) {
        failure = "init the http downloader to get the ETAG value";
    } else if (!http.getRemoteFileSize()) {
        failure = "create and send the new request to get the ETAG value";
    } else {
        const std::string length = http.getResponseHeader("Content-Length");
        RemoteVersion version{.version = versionOf(http), .size = length.empty() ? std::nullopt : stringToU64(length)};
        if (version.version.etag.empty()) {
            getEngineLogger().trace("fetchETAGValueFromServer: failed to get the ETAG value from the head request");
        }
        return version;
    }
    getEngineLogger().trace("fetchETAGValueFromServer: failed to %s", failure);
    return std::nullopt;
}

}  // namespace brakk
