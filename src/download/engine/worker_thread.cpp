/*
 * Runs jobs of one kind on a thread that can be paused, resumed, stopped and started again.
 * ThreadProc loops over m_state: it parks while IDLE, and otherwise takes a job from the container
 * or waits there for one. Control calls change the state through enter, which wakes the thread
 * wherever it waits, and pass the request on to m_currentJob. m_mutex guards the state and that
 * pointer and is released while a job executes, so control calls can reach a running job. After
 * run the thread is IDLE and takes no job until resume.
 */
#include "download/engine/worker_thread.h"

#include <chrono>
#include <new>
#include <system_error>

#include "download/engine/engine_log.h"
#include "utils/process_end.h"

namespace brakk {
namespace {

using enum WorkerThreadState;

constexpr std::chrono::seconds kForceJobAfter{3};
constexpr std::chrono::seconds kGiveUpOnJobAfter{10};

// Running out of memory counts as a failed try, so runJob can put the job back instead of losing
// the thread to the exception.
JobResult executeSafely(BaseJob& job, std::uint32_t threadIndex) {
    try {
        return job.execute(threadIndex);
    } catch (const std::bad_alloc&) {
        return JobResult::JOB_FAILED;
    }
}

}  // namespace

WorkerThread::WorkerThread(JobKind kind, JobPoolContainer& jobs, std::uint32_t index)
    : m_kind(kind), m_jobs(jobs), m_index(index) {}

bool WorkerThread::run() {
    if (m_thread.joinable()) {
        getEngineLogger().trace("thread (%d) is already running. Closing it first", m_index);
        // Has to come before the lock below, since terminate takes m_mutex itself.
        terminate();
    }
    // Held until m_thread is assigned; the new thread needs the same mutex first, so it cannot act
    // before that.
    const std::scoped_lock lock(m_mutex);
    enter(IDLE);
    try {
        m_thread = TavikUtils::process_end::spawn(&WorkerThread::ThreadProc, this);
        return true;
    } catch (const std::system_error& error) {
        getEngineLogger().error("", "failed to create a new thread. Fatal Error. %d", error.code().value());
        return false;
    }
}

bool WorkerThread::pause() {
    const std::scoped_lock lock(m_mutex);
    if (isEnding()) {
        getEngineLogger().trace("thread is either stopped or not initialized");
        return false;
    }
    // ThreadProc turns PAUSING into IDLE once the job has returned, and that is what
    // waitUntilPaused waits for.
    enter(PAUSING);
    getEngineLogger().trace("pausing the thread (%d)", m_index);
    if (m_currentJob != nullptr) {
        m_currentJob->pauseJob();
    }
    return true;
}

bool WorkerThread::resume() {
    const std::scoped_lock lock(m_mutex);
    if (isEnding()) {
        getEngineLogger().info("thread is either stopped or not initialized");
        return false;
    }
    enter(RUNNING);
    getEngineLogger().trace("running the thread (%d)", m_index);
    if (m_currentJob != nullptr) {
        m_currentJob->resumeJob();
    }
    return true;
}

bool WorkerThread::stop() {
    const std::scoped_lock lock(m_mutex);
    // A thread that has ended stays STOPPED; going back to STOPPING would suggest that there is
    // still something to wait for.
    if (m_state != STOPPED) {
        enter(STOPPING);
    }
    if (m_currentJob != nullptr) {
        m_currentJob->stopJob();
    }
    return true;
}

void WorkerThread::cancelCurrentJob() {
    const std::scoped_lock lock(m_mutex);
    if (m_currentJob != nullptr) {
        m_currentJob->terminate();
    }
}

void WorkerThread::waitUntilPaused() {
    Lock lock(m_mutex);
    // A resume or a stop ends the wait as well, so the thread need not be paused on return.
    m_changed.wait(lock, [this] { return m_state != PAUSING; });
}

void WorkerThread::terminate() {
    stop();
    Lock lock(m_mutex);
    forceJobIfItLingers(lock);
    if (m_thread.joinable()) {
        // The thread needs m_mutex to leave runJob and ThreadProc, so joining with the lock held
        // would deadlock.
        lock.unlock();
        getEngineLogger().trace("trying to close the thread handle (%d)", m_index);
        try {
            m_thread.join();
        } catch (const std::system_error&) {
            getEngineLogger().warn("", "failed to join with the current worker thread (%d)", m_index);
        }
        lock.lock();
    }
    enter(STOPPED);
}

WorkerThreadState WorkerThread::state() const {
    const std::scoped_lock lock(m_mutex);
    return m_state;
}

void WorkerThread::ThreadProc() {
    Lock lock(m_mutex);
    while (!isEnding()) {
        if (m_state == PAUSING) {
            enter(IDLE);
        } else if (m_state == IDLE) {
            // A wake-up without a change of state does no harm, since the loop looks at m_state
            // again.
            m_changed.wait(lock);
        } else if (auto job = m_jobs.popNextJob(m_kind)) {
            runJob(std::move(job), lock);
        } else {
            waitForJob(lock);
        }
    }
}

void WorkerThread::waitForJob(Lock& lock) {
    // A stop source fires only once, so one that enter has used is replaced; otherwise the next
    // wait would return at once.
    if (m_queueWait.stop_requested() || !m_queueWait.stop_possible()) {
        m_queueWait = std::stop_source();
    }
    // Taken before the unlock, so a change of state just after it still stops this token and is
    // not missed.
    const std::stop_token stateChanged = m_queueWait.get_token();
    lock.unlock();
    m_jobs.waitForJob(m_kind, stateChanged);
    lock.lock();
}

void WorkerThread::runJob(std::unique_ptr<BaseJob> job, Lock& lock) {
    job->begin();
    m_currentJob = job.get();
    lock.unlock();
    const JobResult result = executeSafely(*job, m_index);
    lock.lock();
    // Cleared under the lock before the job can be destroyed or queued again, so no control call
    // reaches a job this thread no longer runs. The notification is for forceJobIfItLingers.
    m_currentJob = nullptr;
    m_changed.notify_all();

    if (result == JobResult::JOB_DONE) {
        return;
    }
    if (result == JobResult::JOB_FAILED) {
        // A job in this state is dropped here, while other failures wait and go back to the queue.
        if (job->state() == JobState::ERROR_STATE) {
            getEngineLogger().info("WorkerThread::ThreadProc Current job is in Error State which is not recoverable");
            return;
        }
        // The pause releases the lock and is cut short when the thread is paused or stopped.
        m_changed.wait_for(lock, job->pauseBeforeRetry(), [this] { return m_state != RUNNING; });
    } else if (job->state() == JobState::PAUSED_STATE && m_state == RUNNING) {
        enter(IDLE);
    }
    // Unfinished work goes back even when this thread is stopping, and goes first, so the next
    // thread to ask carries on with it.
    m_jobs.enqueueJobAtFront(std::move(job), m_kind);
}

// The job gets 3 seconds to end after stop, then terminate is called on it and it gets 7 more, 10
// in all. The waits release the lock, which runJob needs to report the end.
void WorkerThread::forceJobIfItLingers(Lock& lock) {
    const auto jobEnded = [this] { return m_currentJob == nullptr; };
    if (m_changed.wait_for(lock, kForceJobAfter, jobEnded)) {
        return;
    }
    getEngineLogger().info("forcing the job (%d) to terminate.", m_currentJob->id());
    m_currentJob->terminate();
    if (!m_changed.wait_for(lock, kGiveUpOnJobAfter - kForceJobAfter, jobEnded)) {
        getEngineLogger().info("job (%d) is still not terminated. Closing the thread handle now", m_currentJob->id());
    }
}

// Needs m_mutex. The stop request wakes a thread that waits in the job container, and the
// notification wakes those that wait on m_changed.
void WorkerThread::enter(WorkerThreadState state) {
    m_state = state;
    m_queueWait.request_stop();
    m_changed.notify_all();
}

bool WorkerThread::isEnding() const {
    return m_state == STOPPING || m_state == STOPPED;
}

}  // namespace brakk
