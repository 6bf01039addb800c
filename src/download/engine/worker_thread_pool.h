#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "download/engine/download_mutex.h"
#include "download/engine/job_pool_container.h"
#include "download/engine/worker_thread.h"

namespace brakk {

// The downloader threads of one download. The active ones are always those with the lowest indexes. Thread-safe; the
// threads themselves never call in here, so joining them under the pool's lock is safe.
class WorkerThreadPool {
public:
    explicit WorkerThreadPool(JobPoolContainer& jobs) : m_jobs(jobs) {}
    ~WorkerThreadPool() { closeAll(); }

    // Replaces the threads with `count` inactive ones. A failure leaves none.
    bool createThreads(std::uint32_t count);
    void closeAll();

    // Returns when every job has been put down.
    void pauseAll();
    // Wakes the active threads only.
    void resumeAll();

    void activateAll();
    void activateNextThread();
    void deactivateThread();

    void cancelJobOfThread(std::uint32_t index);

    std::uint32_t getThreadCount() const;
    std::uint32_t getActiveCount() const;
    // STOPPED for an index that has no thread.
    WorkerThreadState getThreadState(std::uint32_t index) const;

private:
    JobPoolContainer& m_jobs;
    mutable DownloadMutex m_mutex;
    std::vector<std::unique_ptr<WorkerThread>> m_threads;  // guarded by m_mutex
    std::uint32_t m_activeCount = 0;                       // guarded by m_mutex
};

}  // namespace brakk
