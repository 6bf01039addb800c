#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "download/engine/base_job.h"
#include "download/engine/download_mutex.h"
#include "download/engine/job_pool_container.h"

namespace brakk {

class IThread {
public:
    virtual ~IThread() = default;
    virtual bool run() = 0;
    virtual bool pause() = 0;
    virtual bool resume() = 0;
    virtual bool stop() = 0;
};

enum class WorkerThreadState : std::uint32_t { PAUSING = 0, IDLE = 1, STOPPING = 2, STOPPED = 3, RUNNING = 4 };

// A thread that runs the jobs of one queue and puts the unfinished ones back at its front. `run` and `terminate`
// are the owner's; the rest may come from any thread.
//
// Lock order: the pool's lock, this one, then a job's or a queue's.
class WorkerThread final : public IThread {
public:
    WorkerThread(JobKind kind, JobPoolContainer& jobs, std::uint32_t index = 0);
    ~WorkerThread() override { terminate(); }

    // The thread starts idle and takes jobs only after `resume`.
    bool run() override;
    // These pass the request on to the current job and do not wait. Nothing undoes a `stop`.
    bool pause() override;
    bool resume() override;
    bool stop() override;
    void cancelCurrentJob();

    // Returns when a `pause` has taken effect.
    void waitUntilPaused();
    // Stops the thread and joins it.
    void terminate();

    WorkerThreadState state() const;
    std::uint32_t index() const { return m_index; }

private:
    using Lock = std::unique_lock<DownloadMutex>;

    void ThreadProc();
    // These need m_mutex, and those that are given the lock release it while they work or wait.
    void waitForJob(Lock& lock);
    void runJob(std::unique_ptr<BaseJob> job, Lock& lock);
    void forceJobIfItLingers(Lock& lock);
    void enter(WorkerThreadState state);
    bool isEnding() const;

    const JobKind m_kind;
    JobPoolContainer& m_jobs;
    const std::uint32_t m_index;
    std::thread m_thread;

    mutable DownloadMutex m_mutex;
    std::condition_variable_any m_changed;                // the state or the current job
    WorkerThreadState m_state = WorkerThreadState::IDLE;  // guarded by m_mutex
    BaseJob* m_currentJob = nullptr;                      // guarded by m_mutex
    std::stop_source m_queueWait{std::nostopstate};       // guarded by m_mutex
};

}  // namespace brakk
