#include "context/message_queue.h"

#include <mutex>
#include <utility>

#include "utils/xml_parser.h"

namespace RoriZazurOZ {

MessageQueue::MessageQueue(std::string lockName, TavikUtils::TavikEventsIntl& arrived)
    : m_arrived(arrived), m_lock(std::move(lockName)) {}

bool MessageQueue::addMessageToQueue(const std::string& document) {
    if (!TavikUtils::XMLParser().initWithXMLString(document)) {
        return false;
    }
    const std::scoped_lock lock(m_lock);
    m_documents.push_back(document);
    m_arrived.SetEvntIntl();
    return true;
}

bool MessageQueue::getMessageFromQueue(std::string& document, const std::stop_token& stop) {
    const std::scoped_lock lock(m_lock);
    if (m_documents.empty() || stop.stop_requested()) {
        return false;
    }
    document = std::move(m_documents.front());
    m_documents.pop_front();
    return true;
}

void MessageQueue::clearQueue() {
    const std::scoped_lock lock(m_lock);
    m_documents.clear();
}

std::size_t MessageQueue::getQueueSize() {
    const std::scoped_lock lock(m_lock);
    return m_documents.size();
}

}  // namespace RoriZazurOZ
