// Sends lines, with its four context texts, to whichever targets are registered under its identifier at that moment.
//
// Any thread may log; call the setters before the logger is shared. A line with a null format is dropped, and so is
// one with a null component or context in the forms from logTrace to logFatal.
#pragma once

#include <string>

#include "utils/abstract_logger.h"
#include "utils/logging/logging_core.h"

namespace tavik {

class Logger : public AbstractLogger {
public:
    // A null text leaves its field empty.
    explicit Logger(const char* targetIdentifier, const char* sessionId = nullptr, const char* domain = nullptr,
                    const char* subDomain = nullptr, const char* component = nullptr);
    virtual ~Logger() = default;

    // False, with nothing changed, for null.
    bool setTargetIdentifier(const char* text);
    bool setSessionId(const char* text);
    bool setDomain(const char* text);
    bool setSubDomain(const char* text);
    bool setComponent(const char* text);

    const std::string& getTargetIdentifier() const { return m_targetIdentifier; }
    const std::string& getSessionId() const { return m_sessionId; }
    const std::string& getDomain() const { return m_domain; }
    const std::string& getSubDomain() const { return m_subDomain; }
    const std::string& getComponent() const { return m_component; }

    // These seven go through logit.
    [[gnu::format(printf, 2, 3)]] void trace(const char* format, ...) override;
    [[gnu::format(printf, 2, 3)]] void debug(const char* format, ...) override;
    [[gnu::format(printf, 2, 3)]] void info(const char* format, ...) override;
    [[gnu::format(printf, 3, 4)]] void warn(const char* context1, const char* format, ...) override;
    [[gnu::format(printf, 3, 4)]] void error(const char* context1, const char* format, ...) override;
    [[gnu::format(printf, 3, 4)]] void fatal(const char* context1, const char* format, ...) override;
    [[gnu::format(printf, 5, 6)]] void log(Log_Level level, const char* context1, const char* context2,
                                           const char* format, ...) override;

    [[gnu::format(printf, 5, 0)]] void logit(Log_Level level, const char* context1, const char* context2,
                                             const char* format, va_list arguments) override;

    // These name a component in place of the logger's own.
    [[gnu::format(printf, 3, 4)]] void logTrace(const char* component, const char* format, ...) override;
    [[gnu::format(printf, 3, 4)]] void logDebug(const char* component, const char* format, ...) override;
    [[gnu::format(printf, 3, 4)]] void logInfo(const char* component, const char* format, ...) override;
    [[gnu::format(printf, 4, 5)]] void logWarn(const char* component, const char* context1, const char* format,
                                               ...) override;
    [[gnu::format(printf, 4, 5)]] void logError(const char* component, const char* context1, const char* format,
                                                ...) override;
    [[gnu::format(printf, 4, 5)]] void logFatal(const char* component, const char* context1, const char* format,
                                                ...) override;

    void _sendToRegisteredTarget(Log_Level level, const char* context1, const char* context2, const char* component,
                                 const char* format, va_list arguments) const;

private:
    LoggingCore* m_core = LoggingCore::getInstance();
    std::string m_sessionId;
    std::string m_domain;
    std::string m_subDomain;
    std::string m_component;
    std::string m_targetIdentifier;
};

}  // namespace tavik
