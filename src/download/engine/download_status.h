#pragma once

#include <condition_variable>
#include <cstdint>
#include <stop_token>

#include "download/engine/download_library.h"
#include "download/engine/download_mutex.h"
#include "download/engine/engine_limits.h"

namespace brakk {

// How far a download has come and how it ended: all that a client can see of it. Thread-safe.
class DownloadStatus {
public:
    DownloadProgress progress() const;
    DownloadState state() const { return progress().status; }
    void setState(DownloadState state);
    DownloadState waitUntilEnded(std::chrono::milliseconds limit) const;

    ErrorStruct error() const;
    void setError(ErrorStruct error);

    // Starts the count for a new run.
    void expectJobs(std::uint32_t count, std::uint64_t bytesOnDisk);
    // Call it before the job can finish, or the count may touch 0 too early.
    void addJob();
    void finishJob();
    void finishSegment(std::uint32_t size);
    // A stream may start over, so its progress is a position and not a sum.
    void finishStreamSegment(std::uint64_t position);
    // Does nothing once every job has finished.
    void resetProgress();

    std::uint32_t jobsRemaining() const;
    // Returns at `deadline` or on a stop at the latest.
    void waitForLastJob(Clock::time_point deadline, const std::stop_token& stop) const;

private:
    void countDown();  // needs m_mutex

    mutable DownloadMutex m_mutex;
    mutable std::condition_variable_any m_changed;
    DownloadProgress m_progress;        // guarded by m_mutex
    ErrorStruct m_error;                // guarded by m_mutex
    std::uint32_t m_jobsRemaining = 0;  // guarded by m_mutex
};

}  // namespace brakk
