// A pool of five threads that run jobs in the order they were queued:
//
//     if (pool.initJobManager()) {
//         pool.jobQueue().addMessageToQueue(std::make_shared<ThumbnailJob>(...));
//     }
//
// Any thread may start the pool or queue a job, also while the pool is stopping. The pool shares each job until it has
// run, or until the pool is gone for one that never ran (jobs/job_base.h), and joins its workers as it goes: nothing
// that a worker uses outlives the pool. A job must not wait for its own pool to stop. Each worker sees the pool's stop
// as its own (utils/thread_stop.h), and works for the session that made the pool (applet/generation.h).
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "applet/generation.h"
#include "jobs/job_base.h"
#include "jobs/message_queue_job.h"
#include "utils/critical_section.h"
#include "utils/event.h"
#include "utils/held_locks.h"

namespace RoriZazurOZ {

class JobManager {
public:
    static constexpr int kThreadCount = 5;

    // Starts no thread.
    JobManager();
    // Stops the pool.
    ~JobManager();

    // Starts the workers unless they run already. False once the pool has been stopped, or when not one would start.
    bool initJobManager();
    // Waits for the running jobs; those still queued never run. A stopped pool stays stopped. False if a worker was
    // left running: at the end of the process, one that is inside a call to the host (utils/process_end.h), or the
    // calling thread itself; the pool must then not be destroyed.
    bool stopJobManager();
    // The same without the wait: the workers end after the job they are running. A job may call it.
    void requestStop();

    MessageQueueJob& jobQueue() { return m_jobQueue; }
    // The session that made the pool, for which its workers work.
    generation::Generation session() const { return m_session; }

private:
    // What a worker is started with.
    struct JobManagerPkg {
        JobManager* jobManager;
        int workerIndex;
    };

    static void JobsManagerProc(JobManagerPkg pkg, std::stop_token stop);

    void CreateEventWrapper(int count);
    void SetEventWrapper();
    void DestroyEventWrapper();
    void initPkgVector(int count);
    void cleanPkgVector();

    const generation::Generation m_session;
    // One of each for every worker; the lists are fixed from construction to destruction.
    std::deque<TavikUtils::TavikEventsIntl> m_events;
    std::vector<JobManagerPkg> m_pkgs;

    MessageQueueJob m_jobQueue;
    TavikUtils::Mutex m_stopMutex;  // held throughout a stop, so that a second one waits too; taken before m_lock
    TavikUtils::NativeCriticalSection m_lock;
    std::vector<std::thread> m_threads;  // guarded by m_lock
    std::atomic<bool> m_bStop{false};    // set under m_lock
    std::stop_source m_stopSource;       // requested with m_bStop
};

}  // namespace RoriZazurOZ
