#include "jobs/message_queue_job.h"

#include <utility>

#include "utils/held_locks.h"

namespace RoriZazurOZ {

MessageQueueJob::MessageQueueJob(std::string lockName, std::function<void()> wakeWorkers)
    : m_wakeWorkers(std::move(wakeWorkers)), m_lock(std::move(lockName)) {}

bool MessageQueueJob::addMessageToQueue(std::shared_ptr<JobBase> job) {
    if (job == nullptr) {
        return false;
    }
    {
        const TavikUtils::Hold lock(m_lock);
        m_queue.push_back(std::move(job));
    }
    m_wakeWorkers();
    return true;
}

bool MessageQueueJob::getMessageFromQueue(std::shared_ptr<JobBase>& job) {
    const TavikUtils::Hold lock(m_lock);
    if (m_queue.empty()) {
        return false;
    }
    job = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

bool MessageQueueJob::clearQueue() {
    std::deque<std::shared_ptr<JobBase>> dropped;
    {
        const TavikUtils::Hold lock(m_lock);
        dropped.swap(m_queue);
    }
    return false;
}

}  // namespace RoriZazurOZ
