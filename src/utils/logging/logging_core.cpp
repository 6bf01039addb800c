/*
 * Keeps lists of targets by identifier and passes each line to the list that matches. Registering
 * and unregistering hold the mutex exclusively while logging shares it, so lines can be written
 * side by side, but a target is closed only after the last of them has ended. A target must
 * therefore not register or unregister from within its writeLog, as it would wait for itself.
 */
#include "utils/logging/logging_core.h"

#include <algorithm>
#include <ctime>
#include <mutex>
#include <random>

#include "utils/logging/log_helpers.h"
#include "utils/logging/log_target_base.h"

namespace tavik {

// Never destroyed: threads may still log while the process ends.
LoggingCore* LoggingCore::getInstance() {
    static LoggingCore* const core = new LoggingCore;
    return core;
}

bool LoggingCore::registerTarget(LogTargetBase* target) {
    const std::scoped_lock lock(m_mutex);
    if (target == nullptr || !target->onRegisterTarget()) {
        return false;
    }
    // This lookup creates a missing list, so it comes after the target has opened: a failure must
    // leave no empty list behind.
    auto& targets = m_targets[target->getIdentifier()];
    if (std::ranges::count(targets, target) == 0) {
        target->incrementRefCount();
        targets.push_back(target);
    }
    return true;
}

bool LoggingCore::unregisterTarget(LogTargetBase* target) {
    if (target == nullptr) {
        return false;
    }
    const std::scoped_lock lock(m_mutex);
    const auto entry = m_targets.find(target->getIdentifier());
    if (entry == m_targets.end()) {
        return true;
    }
    if (std::erase(entry->second, target) == 0) {
        return false;
    }
    if (entry->second.empty()) {
        m_targets.erase(entry);
    }
    target->decrementRefCount();
    // The target is closed only when its last reference is gone; until then the call simply
    // succeeds.
    return target->getRefCount() != 0 || target->onUnregisterTarget();
}

void LoggingCore::log(const char* identifier, const LogRecord& record) const {
    if (identifier == nullptr) {
        return;
    }
    const std::shared_lock lock(m_mutex);
    if (const auto entry = m_targets.find(identifier); entry != m_targets.end()) {
        for (LogTargetBase* target : entry->second) {
            target->writeLog(record);
        }
    }
}

std::string LoggingCore::generateSessionId() {
    // A generator of our own, since the seed of rand() is the host's.
    std::mt19937 generator(std::time(nullptr));
    return getStringFromInt(std::uniform_int_distribution(10000, 99999)(generator));
}

}  // namespace tavik
