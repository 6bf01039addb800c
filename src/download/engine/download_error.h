#pragma once

#include <cstdint>
#include <string>

#include "download/engine/http_status.h"

namespace brakk {

// When errors of several types are waiting, the lowest is dealt with first.
enum class DownloadErrorType : std::uint32_t {
    ERROR_NONE = 0,
    ERROR_FILE_SYSTEM = 1,
    ERROR_ACCESS_DENIED = 2,
    ERROR_DISK_FULL = 3,
    ERROR_FATAL = 4,
    ERROR_HTTP_FATAL = 5,
    ERROR_HTTP_NOT_FOUND = 6,
    ERROR_HTTP_SERVER_UNREACHABLE = 7,
    ERROR_HTTP_CONNECTION_ERR = 8,
    http_timeout_error = 9,
    ERROR_HTTP_AUTH = 10,
    ERROR_HTTP_PROXY_AUTH = 11,
    ERROR_HTTP_INTERMITTENT = 12,
    http_backoff_error = 13,
    ERROR_HTTP_PARSE = 14,
    ERROR_HTTP_REDIRECT_LOOP = 15,
    ERROR_DEAD_CONNECTIONS = 16,
    ERROR_UNKNOWN = 17,
    ERROR_SEGMENT_VALIDATION_FAILURE = 18,
    ERROR_EXCEPTION = 19,
};

// The status codes of ERROR_FILE_SYSTEM that are not errno values.
enum FileStatus : std::int32_t {
    kFileNoWritePermission = 513,
    kFileInvalidName = 514,
    kFileNoRoom = 10020,
    kFileOtherFailure = 10030,
};

// One failure as it happened. ErrorManager decides what follows from it.
struct DownloadErrorRecord {
    DownloadErrorType type = DownloadErrorType::ERROR_NONE;
    std::int32_t statusCode = 0;
    std::uint32_t retryAfterSeconds = 0;  // for http_backoff_error
    std::string message;
    std::uint32_t segmentIndex = 0;  // for ERROR_SEGMENT_VALIDATION_FAILURE
};

inline DownloadErrorRecord segmentRefused(std::uint32_t index) {
    return {.type = DownloadErrorType::ERROR_SEGMENT_VALIDATION_FAILURE,
            .statusCode = kHttpExpectationFailed,
            .segmentIndex = index};
}

}  // namespace brakk
