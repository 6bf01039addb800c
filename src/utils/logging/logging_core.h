// Where loggers and targets meet: the process-wide registry of targets by identifier. Any thread may call.
//
// It does not own the targets. Their owners unregister them before deleting them, and before the process exits.
#pragma once

#include <functional>
#include <map>
#include <shared_mutex>
#include <string>
#include <vector>

#include "utils/logging/log_record.h"

namespace tavik {

class LogTargetBase;

class LoggingCore {
public:
    static LoggingCore* getInstance();

    // Opens the target and files it, once however often it is registered. False if it is null or cannot be opened.
    bool registerTarget(LogTargetBase* target);
    // Closes the target once no line is being written. False if it is null, or absent from its identifier's list.
    bool unregisterTarget(LogTargetBase* target);

    // Hands the line to the identifier's targets, oldest registration first. Without any, it is lost.
    void log(const char* identifier, const LogRecord& record) const;

    // Five digits, the first never 0, drawn from the current second.
    static std::string generateSessionId();

private:
    LoggingCore() = default;

    mutable std::shared_mutex m_mutex;
    std::map<std::string, std::vector<LogTargetBase*>, std::less<>> m_targets;  // guarded by m_mutex; no empty list
};

}  // namespace tavik
