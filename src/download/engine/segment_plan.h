#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "download/engine/job_pool_container.h"
#include "download/engine/segment.h"

namespace brakk {

class DownloadGlobalData;

// Cuts a prepared download into segments, and makes the job of each when a downloader thread asks for work, so that
// what a download holds does not grow with the size that the server announces. Thread-safe once planned.
class SegmentPlan final : public JobSource {
public:
    explicit SegmentPlan(DownloadGlobalData& data) : m_data(data) {}

    // Each counts the jobs to come into the download's status. False if the download cannot be cut into segments.
    bool planFresh();
    // The meta file tells what is on disk already: whole segments get no job, and partial ones go on from their bytes.
    bool planResume();
    void clear();

    std::unique_ptr<BaseJob> makeNextJob() override;
    bool canMakeMore() const override { return m_jobsToMake > 0; }
    std::size_t jobsToMake() const override { return m_jobsToMake; }

private:
    bool begin(bool resume);
    // Null for a whole segment, which has no job. Needs m_mutex.
    std::unique_ptr<BaseJob> makeJob(std::uint32_t index);
    std::uint32_t segmentSize(std::uint32_t index) const;

    DownloadGlobalData& m_data;
    DownloadMutex m_mutex;
    bool m_bResume = false;     // guarded by m_mutex
    std::uint32_t m_next = 0;   // guarded by m_mutex
    std::uint32_t m_count = 0;  // guarded by m_mutex
    std::atomic<std::uint32_t> m_jobsToMake = 0;
};

}  // namespace brakk
