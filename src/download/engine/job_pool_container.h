#pragma once

#include <array>
#include <condition_variable>
#include <deque>
#include <memory>
#include <stop_token>

#include "download/engine/base_job.h"
#include "download/engine/download_mutex.h"

namespace brakk {

// Owns the jobs that wait in it. Thread-safe.
class JobQueue {
public:
    void pushFront(std::unique_ptr<BaseJob> job);
    void pushBack(std::unique_ptr<BaseJob> job);
    // Null when the queue is empty.
    std::unique_ptr<BaseJob> popFront();
    // Returns when there is a job, which another thread may yet take first, or when `stop` is signalled.
    void waitForJob(const std::stop_token& stop);
    std::size_t size() const;

private:
    mutable DownloadMutex m_mutex;
    std::condition_variable_any m_filled;
    std::deque<std::unique_ptr<BaseJob>> m_jobs;  // guarded by m_mutex
};

// One queue for each kind of job. Thread-safe.
class JobPoolContainer {
public:
    bool enqueueJob(std::unique_ptr<BaseJob> job, JobKind kind);
    bool enqueueJobAtFront(std::unique_ptr<BaseJob> job, JobKind kind);
    std::unique_ptr<BaseJob> popNextJob(JobKind kind) { return queue(kind).popFront(); }
    void waitForJob(JobKind kind, const std::stop_token& stop) { queue(kind).waitForJob(stop); }
    std::size_t getJobCount(JobKind kind) { return queue(kind).size(); }
    void deleteAllJobs();

private:
    JobQueue& queue(JobKind kind) { return m_queues[static_cast<std::size_t>(kind)]; }

    std::array<JobQueue, 2> m_queues;
};

}  // namespace brakk
