#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "download/engine/download_mutex.h"
#include "download/engine/engine_limits.h"

namespace brakk {

// The times are those of the thread's current or last job.
struct ThreadActivity {
    Clock::time_point startTime;
    std::optional<Clock::time_point> lastResponseTime;
    Clock::time_point endTime;
    bool active = false;
    std::uint64_t bytesDownloaded = 0;
};

// What the downloader threads, by index, report to the monitor. Thread-safe.
class ThreadActivityMap {
public:
    // Starts over with that many inactive threads.
    void reset(std::uint32_t threadCount);

    void threadStarted(std::uint32_t index);
    void threadResponded(std::uint32_t index, std::uint64_t bytesReceived);
    void threadEnded(std::uint32_t index);
    // For bytes that were handed to the writer.
    void addThreadBytes(std::uint32_t index, std::uint64_t count);

    std::map<std::uint32_t, ThreadActivity> snapshot() const;
    // By all threads together.
    std::uint64_t bytesReceived() const;

private:
    mutable DownloadMutex m_mutex;
    std::map<std::uint32_t, ThreadActivity> m_threads;  // guarded by m_mutex
    std::uint64_t m_bytesReceived = 0;                  // guarded by m_mutex
};

}  // namespace brakk
