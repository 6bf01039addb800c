#include "jobs/message_queue_job.h"

#include <utility>

#include "utils/held_locks.h"

namespace RoriZazurOZ {

MessageQueueJob::MessageQueueJob(std::string lockName, std::function<void()> wakeWorkers)
    : m_wakeWorkers(std::move(wakeWorkers)), m_lock(std::move(lockName)) {}

bool MessageQueueJob::addMessageToQueue(JobBase* job) {
    if (job == nullptr) {
        return false;
    }
    {
        const TavikUtils::Hold lock(m_lock);
        m_queue.push_back(job);
    }
    m_wakeWorkers();
    return true;
}

bool MessageQueueJob::getMessageFromQueue(JobBase** job) {
    const TavikUtils::Hold lock(m_lock);
    if (m_queue.empty()) {
        return false;
    }
    *job = m_queue.front();
    m_queue.pop_front();
    return true;
}

bool MessageQueueJob::clearQueue() {
    const TavikUtils::Hold lock(m_lock);
    m_queue.clear();
    return false;
}

}  // namespace RoriZazurOZ
