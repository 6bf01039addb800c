#include "download/engine/error_lists.h"

#include <mutex>

namespace brakk {

void ErrorLists::addError(const DownloadErrorRecord& record) {
    const std::scoped_lock lock(m_mutex);
    m_lists[record.type].push_back(record);
}

ErrorLists::Verdict ErrorLists::processNextError() {
    const std::scoped_lock lock(m_mutex);
    if (m_lists.empty()) {
        return {};
    }
    const auto list = m_lists.extract(m_lists.begin());
    for (const DownloadErrorRecord& record : list.mapped()) {
        const ErrorAction action = m_policy.processError(record);
        if (action == ErrorAction::ACTION_PAUSE || action == ErrorAction::ACTION_FATAL) {
            break;
        }
    }
    return {m_policy.getError(), list.key()};
}

void ErrorLists::clearErrorList(DownloadErrorType type) {
    const std::scoped_lock lock(m_mutex);
    m_lists.erase(type);
}

ErrorStruct ErrorLists::judge(const DownloadErrorRecord& record) {
    const std::scoped_lock lock(m_mutex);
    m_policy.processError(record);
    return m_policy.getError();
}

void ErrorLists::resetIntermittentErrors() {
    const std::scoped_lock lock(m_mutex);
    m_policy.resetIntermittentErrors();
    std::erase_if(m_lists, [](const auto& list) { return ErrorManager::isIntermittentType(list.first); });
}

void ErrorLists::reset() {
    const std::scoped_lock lock(m_mutex);
    m_lists.clear();
    m_policy.resetCounters();
}

}  // namespace brakk
