/*
 * Passes XML documents from the threads that add them to the worker that takes them, with one lock
 * around each access to the deque.
 */
#include "context/message_queue.h"

#include <utility>

#include "utils/held_locks.h"
#include "utils/xml_parser.h"

namespace RoriZazurOZ {

MessageQueue::MessageQueue(std::string lockName, TavikUtils::TavikEventsIntl& arrived)
    : m_arrived(arrived), m_lock(std::move(lockName)) {}

bool MessageQueue::addMessageToQueue(const std::string& document) {
    // Parsed before the lock is taken, so a long document does not hold up other threads; only the
    // text is queued.
    if (!TavikUtils::XMLParser().initWithXMLString(document)) {
        return false;
    }
    const TavikUtils::Hold lock(m_lock);
    m_documents.push_back(document);
    // Set after the push, so a thread that it wakes finds the document.
    m_arrived.SetEvntIntl();
    return true;
}

bool MessageQueue::getMessageFromQueue(std::string& document, const std::stop_token& stop) {
    const TavikUtils::Hold lock(m_lock);
    if (m_documents.empty() || stop.stop_requested()) {
        return false;
    }
    document = std::move(m_documents.front());
    m_documents.pop_front();
    return true;
}

void MessageQueue::clearQueue() {
    const TavikUtils::Hold lock(m_lock);
    m_documents.clear();
}

std::size_t MessageQueue::getQueueSize() {
    const TavikUtils::Hold lock(m_lock);
    return m_documents.size();
}

}  // namespace RoriZazurOZ
