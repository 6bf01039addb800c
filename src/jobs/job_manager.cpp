#include "jobs/job_manager.h"

#include <system_error>

#include "applet/exception_barrier.h"
#include "applet/generation.h"
#include "applet/log.h"
#include "utils/held_locks.h"
#include "utils/process_end.h"
#include "utils/thread_stop.h"

namespace RoriZazurOZ {

JobManager::JobManager()
    : m_session(generation::current()),
      m_jobQueue("VOSK.HOME.PANEL.BL.MessageQueue.JobsManager.LOCK.ID", [this] { SetEventWrapper(); }),
      m_lock("VOSK.HOME.PANEL.BL.JobsManager.LOCK.ID") {
    CreateEventWrapper(kThreadCount);
    initPkgVector(kThreadCount);
}

JobManager::~JobManager() {
    const TavikUtils::HeldLocks::Quiet quiet;  // a destructor cannot unwind for a thread that the host ends
    stopJobManager();
    DestroyEventWrapper();
    cleanPkgVector();
}

bool JobManager::initJobManager() {
    const TavikUtils::Hold lock(m_lock);
    if (m_bStop) {
        return false;
    }
    if (m_threads.empty()) {
        for (const JobManagerPkg& pkg : m_pkgs) {
            try {
                m_threads.push_back(TavikUtils::process_end::spawn(JobsManagerProc, pkg, m_stopSource.get_token()));
            } catch (const std::system_error& error) {
                HOME_LOG(Error, "JobManager : cannot start worker %d: %s", pkg.workerIndex, error.what());
            }
        }
    }
    return !m_threads.empty();
}

bool JobManager::stopJobManager() {
    const TavikUtils::Hold stopping(m_stopMutex);
    std::vector<std::thread> workers;
    {
        const TavikUtils::Hold lock(m_lock);
        m_bStop = true;
        m_stopSource.request_stop();
        workers.swap(m_threads);
    }
    // Joined without m_lock: a running job may need a lock that a caller of initJobManager holds.
    SetEventWrapper();
    bool bJoinedAll = true;
    for (std::thread& worker : workers) {
        bJoinedAll = TavikUtils::process_end::join(worker) && bJoinedAll;
    }
    return bJoinedAll;
}

void JobManager::requestStop() {
    {
        const TavikUtils::Hold lock(m_lock);
        m_bStop = true;
    }
    m_stopSource.request_stop();
    SetEventWrapper();
}

void JobManager::JobsManagerProc(JobManagerPkg pkg, std::stop_token stop) {
    const TavikUtils::ThreadStopScope ownStop(std::move(stop));
    JobManager& pool = *pkg.jobManager;
    const generation::Scope session(pool.m_session);
    while (!pool.m_bStop) {
        // Wake-ups that come during a job merge into one, so a worker waits only when it has seen the queue empty.
        if (std::shared_ptr<JobBase> job; pool.m_jobQueue.getMessageFromQueue(job)) {
            catchAndLog("JobManager", false, [&job] { return job->processJob(); });
        } else {
            pool.m_events[pkg.workerIndex].WaitforEvntIntl(TavikUtils::kWaitForever);
        }
    }
}

void JobManager::CreateEventWrapper(int count) {
    for (int index = 0; index < count; ++index) {
        m_events.emplace_back();
    }
}

void JobManager::SetEventWrapper() {
    for (TavikUtils::TavikEventsIntl& event : m_events) {
        event.SetEvntIntl();
    }
}

void JobManager::DestroyEventWrapper() {
    m_events.clear();
}

void JobManager::initPkgVector(int count) {
    for (int index = 0; index < count; ++index) {
        m_pkgs.push_back({this, index});
    }
}

void JobManager::cleanPkgVector() {
    m_pkgs.clear();
}

}  // namespace RoriZazurOZ
