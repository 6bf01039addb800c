#include "download/engine/error_manager.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <random>

#include "download/engine/disk_space.h"
#include "download/engine/engine_log.h"

namespace brakk {
namespace {

using enum DownloadErrorType;
using enum ErrorAction;

constexpr std::uint32_t kMaxIntermittentRetries = 12;
constexpr std::uint32_t kMaxVetoesPerSegment = 10;
constexpr std::uint32_t kLongestRetryDelayInTicks = 100;

struct IntermittentRule {
    DownloadErrorType type;
    ErrorCode code;
    const char* nameInLog;
};

constexpr IntermittentRule kIntermittentRules[] = {
    {http_timeout_error, kErrorConnection, "http_timeout_error"},
    {ERROR_HTTP_PARSE, kErrorHttp, "ERROR_HTTP_INTERMITTENT"},
    {ERROR_HTTP_INTERMITTENT, kErrorHttp, "ERROR_HTTP_INTERMITTENT"},
    {ERROR_HTTP_CONNECTION_ERR, kErrorConnection, "ERROR_HTTP_CONNECTION_ERR"},
};

// For the types whose outcome does not depend on how often they occur.
struct FixedRule {
    DownloadErrorType type;
    ErrorCode code;
    ErrorAction action;
};

constexpr FixedRule kFixedRules[] = {
    {ERROR_NONE, kErrorNone, ACTION_NONE},
    {ERROR_ACCESS_DENIED, kErrorAccessDenied, ACTION_PAUSE},
    {ERROR_DISK_FULL, kErrorDiskFull, ACTION_PAUSE},
    {ERROR_HTTP_SERVER_UNREACHABLE, kErrorServerUnreachable, ACTION_PAUSE},
    {ERROR_HTTP_PROXY_AUTH, kErrorProxyAuth, ACTION_PAUSE},
    {ERROR_DEAD_CONNECTIONS, kErrorConnection, ACTION_PAUSE},
    {ERROR_HTTP_NOT_FOUND, kErrorNotFound, ACTION_FATAL},
    {ERROR_HTTP_AUTH, kErrorServerAuth, ACTION_FATAL},
};
constexpr FixedRule kRuleForAllOthers{ERROR_FATAL, kErrorHttp, ACTION_FATAL};

struct SecondsBetween {
    std::uint32_t least;
    std::uint32_t most;
};

constexpr std::array<SecondsBetween, 2> kBackoffWaits{{{10, 14}, {30, 39}}};

template <typename Rule, std::size_t N>
const Rule* findRule(const Rule (&rules)[N], DownloadErrorType type) {
    const Rule* rule = std::ranges::find(rules, type, &Rule::type);
    return rule != std::end(rules) ? rule : nullptr;
}

// Counts one more occurrence. Past the limit it is false, and the count starts again.
bool mayRetry(std::uint32_t& count, std::size_t limit, const char* nameInLog) {
    if (++count <= limit) {
        return true;
    }
    getEngineLogger().info("Retry count overshoot for %s - %d", nameInLog, count);
    count = 0;
    return false;
}

}  // namespace

ErrorAction ErrorManager::processError(const DownloadErrorRecord& record) {
    m_error = {.statusCode = record.statusCode, .errorMessage = record.message, .waitSeconds = m_error.waitSeconds};

    if (record.type == ERROR_FILE_SYSTEM) {
        m_error = mapFileSystemError(record.statusCode, "");
    } else if (record.type == http_backoff_error) {
        m_error.errorCode = kErrorHttp;
        m_error.action = backOff(m_counts[record.type], record.retryAfterSeconds);
    } else if (record.type == ERROR_SEGMENT_VALIDATION_FAILURE) {
        const bool retry =
            mayRetry(m_vetoesBySegment[record.segmentIndex], kMaxVetoesPerSegment, "ERROR_SEGMENT_VALIDATION_FAILURE");
        m_error.errorCode = kErrorSegmentValidation;
        m_error.action = retry ? ACTION_RETRY : ACTION_FATAL;
    } else if (const auto* intermittent = findRule(kIntermittentRules, record.type)) {
        const bool retry = mayRetry(m_counts[record.type], kMaxIntermittentRetries, intermittent->nameInLog);
        m_error.errorCode = intermittent->code;
        m_error.action = retry ? ACTION_RETRY : ACTION_PAUSE;
    } else {
        const auto* fixed = findRule(kFixedRules, record.type);
        const FixedRule& rule = fixed != nullptr ? *fixed : kRuleForAllOthers;
        m_error.errorCode = rule.code;
        m_error.action = rule.action;
        m_error.recoverable = rule.action != ACTION_FATAL;
        if (record.type == ERROR_HTTP_AUTH) {
            getEngineLogger().info("Setting Fatal error for status code 401");
        }
    }
    return m_error.action;
}

ErrorAction ErrorManager::backOff(std::uint32_t& count, std::uint32_t retryAfterSeconds) {
    if (!mayRetry(count, kBackoffWaits.size(), "http_backoff_error")) {
        return ACTION_PAUSE;
    }
    // The jitter keeps clients that were turned away together from coming back together.
    const auto [least, most] = kBackoffWaits[count - 1];
    std::random_device generator;
    m_error.waitSeconds = std::max(std::uniform_int_distribution(least, most)(generator), retryAfterSeconds);
    getEngineLogger().info("Retrying in http_backoff_error. Retry Count- %d, Retry Val- %d", count,
                           m_error.waitSeconds);
    return ACTION_RETRY_AFTER_WAIT;
}

void ErrorManager::resetIntermittentErrors() {
    for (const IntermittentRule& rule : kIntermittentRules) {
        if (const auto entry = m_counts.extract(rule.type)) {
            getEngineLogger().info("resetting intermitent error %d from to %d to 0", static_cast<int>(rule.type),
                                   entry.mapped());
        }
    }
}

bool ErrorManager::isIntermittentType(DownloadErrorType type) {
    return findRule(kIntermittentRules, type) != nullptr;
}

bool ErrorManager::isFatalErrorType(DownloadErrorType type) {
    if (type == ERROR_FILE_SYSTEM || type == http_backoff_error || type == ERROR_SEGMENT_VALIDATION_FAILURE ||
        isIntermittentType(type)) {
        return false;
    }
    const FixedRule* fixed = findRule(kFixedRules, type);
    return (fixed != nullptr ? *fixed : kRuleForAllOthers).action == ACTION_FATAL;
}

ErrorStruct ErrorManager::mapFileSystemError(std::int32_t status, const std::string& path) {
    switch (status) {
        case EACCES:
        case kFileNoWritePermission:
            return {kErrorAccessDenied, status,
                    "Access is denied to read or write the file (or directory) at the given location: " + path};
        case kFileInvalidName:
            return {
                kErrorInvalidPath, status,
                "The path used is invalid or unavailable and hence operation is not permitted at this path:" + path};
        case kFileNoRoom:
            return {kErrorDiskFull, status, "The disk is full to create file at:" + path};
        default:
            return {.errorCode = kErrorFileSystem,
                    .statusCode = status,
                    .errorMessage = "There is some error in handling the file system.",
                    .recoverable = false};
    }
}

std::int32_t ErrorManager::handleFileException(const std::string& path, std::uint64_t bytesNeeded) {
    if (!hasFreeSpace(path, bytesNeeded)) {
        return kFileNoRoom;
    }
    getEngineLogger().trace("some exception has come");
    return kFileOtherFailure;
}

Clock::duration delayBeforeRetry(std::uint32_t failuresInARow, Clock::duration tick) {
    std::uint32_t ticks = 1;
    for (std::uint32_t failure = 1; failure < failuresInARow && ticks < kLongestRetryDelayInTicks; ++failure) {
        ticks *= 2;
    }
    return std::min(ticks, kLongestRetryDelayInTicks) * tick;
}

}  // namespace brakk
