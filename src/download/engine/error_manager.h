#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "download/engine/download_error.h"
#include "download/engine/download_library.h"
#include "download/engine/engine_limits.h"

namespace brakk {

// The retry policy: turns each failure into the error a client sees and the action to take, counting how often each
// kind has been seen. Not thread-safe.
class ErrorManager {
public:
    ErrorAction processError(const DownloadErrorRecord& record);
    // The outcome of the last `processError`.
    const ErrorStruct& getError() const { return m_error; }

    // Forgets the counts by type, but not how often each segment was refused.
    void resetCounters() { m_counts.clear(); }
    // Data has arrived, so the failures that come and go start from zero again.
    void resetIntermittentErrors();

    // The failures that come and go, which data that arrives makes the policy forget.
    static bool isIntermittentType(DownloadErrorType type);
    // The types that end a download at their first occurrence, so that a job need not try again.
    static bool isFatalErrorType(DownloadErrorType type);
    static ErrorStruct mapFileSystemError(std::int32_t status, const std::string& path);
    // The FileStatus of a failed file operation whose cause is not known.
    static std::int32_t handleFileException(const std::string& path, std::uint64_t bytesNeeded);

private:
    ErrorAction backOff(std::uint32_t& count, std::uint32_t retryAfterSeconds);

    ErrorStruct m_error;
    std::map<DownloadErrorType, std::uint32_t> m_counts;
    std::map<std::uint32_t, std::uint32_t> m_vetoesBySegment;
};

// How long a job waits before its next attempt, after `failuresInARow` attempts that brought no new bytes: a tick
// after the first, twice as long after each further one, and never more than a second of the monitor's.
Clock::duration delayBeforeRetry(std::uint32_t failuresInARow, Clock::duration tick);

}  // namespace brakk
