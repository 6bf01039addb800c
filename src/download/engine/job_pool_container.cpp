#include "download/engine/job_pool_container.h"

#include <mutex>

#include "download/engine/engine_log.h"

namespace brakk {

void JobQueue::pushFront(std::unique_ptr<BaseJob> job) {
    const std::scoped_lock lock(m_mutex);
    m_jobs.push_front(std::move(job));
    m_filled.notify_all();
}

void JobQueue::pushBack(std::unique_ptr<BaseJob> job) {
    const std::scoped_lock lock(m_mutex);
    m_jobs.push_back(std::move(job));
    m_filled.notify_all();
}

std::unique_ptr<BaseJob> JobQueue::popFront() {
    {
        const std::scoped_lock lock(m_mutex);
        if (!m_jobs.empty()) {
            auto job = std::move(m_jobs.front());
            m_jobs.pop_front();
            return job;
        }
    }
    return m_source != nullptr ? m_source->makeNextJob() : nullptr;
}

void JobQueue::waitForJob(const std::stop_token& stop) {
    std::unique_lock lock(m_mutex);
    m_filled.wait(lock, stop, [this] { return !m_jobs.empty() || (m_source != nullptr && m_source->canMakeMore()); });
}

std::size_t JobQueue::size() const {
    const std::scoped_lock lock(m_mutex);
    return m_jobs.size() + (m_source != nullptr ? m_source->jobsToMake() : 0);
}

bool JobPoolContainer::enqueueJob(std::unique_ptr<BaseJob> job, JobKind kind) {
    if (!job) {
        getEngineLogger().error("", "JobPoolContainer::enqueueJob : invalid parameters. ");
        return false;
    }
    queue(kind).pushBack(std::move(job));
    return true;
}

bool JobPoolContainer::enqueueJobAtFront(std::unique_ptr<BaseJob> job, JobKind kind) {
    if (!job) {
        getEngineLogger().error("", "JobPoolContainer::enqueueJobAtFront : invalid parameters. ");
        return false;
    }
    queue(kind).pushFront(std::move(job));
    return true;
}

void JobPoolContainer::deleteAllJobs() {
    for (JobQueue& jobs : m_queues) {
        while (jobs.popFront()) {
        }
    }
}

}  // namespace brakk
