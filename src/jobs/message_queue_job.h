#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "jobs/job_base.h"
#include "utils/critical_section.h"

namespace RoriZazurOZ {

// Jobs that wait for a worker, oldest first, each shared until it is taken or the queue is cleared. Any thread may
// call.
class MessageQueueJob {
public:
    // `wakeWorkers` is called after every addition, outside the lock.
    MessageQueueJob(std::string lockName, std::function<void()> wakeWorkers);

    // False for null.
    bool addMessageToQueue(std::shared_ptr<JobBase> job);
    // Takes the oldest job. False, with `job` untouched, when there is none.
    bool getMessageFromQueue(std::shared_ptr<JobBase>& job);
    // Always false.
    bool clearQueue();

private:
    const std::function<void()> m_wakeWorkers;
    TavikUtils::NativeCriticalSection m_lock;
    std::deque<std::shared_ptr<JobBase>> m_queue;  // guarded by m_lock
};

}  // namespace RoriZazurOZ
