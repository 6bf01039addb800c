// The points at which a download can be watched. Clients have no way to register an observer.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "download/engine/download_mutex.h"
#include "download/engine/worker_thread.h"

namespace brakk {

enum class DownloadEvent : std::uint32_t {
    ETAG_VALUE = 1,             // text
    SEGMENT_DOWNLOADED = 2,     // SegmentContent; an answer other than 0 has it fetched again
    SEGMENT_WRITTEN = 3,        // the same
    DOWNLOAD_COMPLETE = 4,      // the final path
    DOWNLOAD_STARTED = 6,       // no data
    DOWNLOAD_ERROR = 7,         // ErrorStruct
    PROGRESS = 8,               // DownloadProgress
    QUEUE_STATISTICS = 9,       // QueueStatistics
    THREAD_STATISTICS = 10,     // ThreadStatistics
    THREAD_CONTROL_STATE = 11,  // ThreadControlReport
};

struct SegmentContent {
    std::uint32_t size;
    std::uint32_t index;
    const char* bytes;
};

struct QueueStatistics {
    std::uint32_t downloadJobs;
    std::uint32_t serializationJobs;
    std::uint32_t activeThreads;
};

struct ThreadStatistics {
    std::uint32_t index;
    WorkerThreadState state;
    std::uint64_t bytesDownloaded;
};

class DownloadObserver {
public:
    // The answer that keeps an event from the observers further down the list.
    static constexpr std::int32_t kStopDelivery = -5;

    virtual ~DownloadObserver() = default;
    // On any thread of the download, but never on two at once. `data` is good during the call only.
    virtual std::int32_t notify(DownloadEvent event, const void* data, std::uint32_t size) = 0;
};

class ObserverList {
public:
    // Only before the download starts. The observer must outlive it.
    void add(DownloadEvent event, DownloadObserver& observer) { m_observers[event].push_back(&observer); }

    // Each returns the last observer's answer, or 0 if there is none.
    std::int32_t notifyObservers(DownloadEvent event, const void* data = nullptr, std::uint32_t size = 0);
    std::int32_t notifyText(DownloadEvent event, std::string_view text) {
        return notifyObservers(event, text.data(), text.size());
    }
    template <typename Record>
    std::int32_t notifyRecord(DownloadEvent event, const Record& record) {
        return notifyObservers(event, &record, sizeof record);
    }

private:
    std::map<DownloadEvent, std::vector<DownloadObserver*>> m_observers;
    DownloadMutex m_deliveryMutex;
};

}  // namespace brakk
