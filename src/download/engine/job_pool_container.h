#pragma once

#include <array>
#include <condition_variable>
#include <deque>
#include <memory>
#include <stop_token>

#include "download/engine/base_job.h"
#include "download/engine/download_mutex.h"

namespace brakk {

// Makes jobs only when a worker asks for one, so that the jobs still to come take no memory. Thread-safe.
class JobSource {
public:
    virtual ~JobSource() = default;
    // Null when there is none to make, for now or for good.
    virtual std::unique_ptr<BaseJob> makeNextJob() = 0;
    // False once every job has been made.
    virtual bool canMakeMore() const = 0;
    virtual std::size_t jobsToMake() const = 0;
};

// Owns the jobs that wait in it, and hands out those of its source when it has none of its own. Thread-safe.
class JobQueue {
public:
    // Before any thread uses the queue. The source must outlive it.
    void setSource(JobSource& source) { m_source = &source; }

    void pushFront(std::unique_ptr<BaseJob> job);
    void pushBack(std::unique_ptr<BaseJob> job);
    // Null when the queue is empty and the source has nothing.
    std::unique_ptr<BaseJob> popFront();
    // Returns when there is a job, which another thread may yet take first, or when `stop` is signalled.
    void waitForJob(const std::stop_token& stop);
    // The queued jobs and those that the source has yet to make.
    std::size_t size() const;

private:
    JobSource* m_source = nullptr;
    mutable DownloadMutex m_mutex;
    std::condition_variable_any m_filled;
    std::deque<std::unique_ptr<BaseJob>> m_jobs;  // guarded by m_mutex
};

// One queue for each kind of job. Thread-safe.
class JobPoolContainer {
public:
    void setSource(JobKind kind, JobSource& source) { queue(kind).setSource(source); }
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
