#pragma once

#include <cstddef>
#include <deque>
#include <stop_token>
#include <string>

#include "utils/critical_section.h"
#include "utils/event.h"

namespace RoriZazurOZ {

// The engine's documents that wait for the worker, oldest first and without a bound. Any thread may call.
class MessageQueue {
public:
    // `arrived` is set for every addition, and must outlive the queue.
    MessageQueue(std::string lockName, TavikUtils::TavikEventsIntl& arrived);

    // False, queuing nothing, for a text that is not XML.
    bool addMessageToQueue(const std::string& document);
    // False, with `document` untouched, when the queue is empty or `stop` has been requested, so that a reset that
    // requests it before it clears the queue leaves none of the next session's documents to a worker that ends.
    bool getMessageFromQueue(std::string& document, const std::stop_token& stop = {});
    void clearQueue();
    std::size_t getQueueSize();

private:
    TavikUtils::TavikEventsIntl& m_arrived;
    TavikUtils::NativeCriticalSection m_lock;  // a leaf
    std::deque<std::string> m_documents;       // guarded by m_lock
};

}  // namespace RoriZazurOZ
