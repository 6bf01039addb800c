/*
 * Turns printf-style calls into log records and hands them to LoggingCore. The macros open the
 * variadic arguments and drop a null format; SEND passes the list to logit, which adds the
 * logger's own component, while SEND_AS goes straight to _sendToRegisteredTarget with the
 * caller's. Both paths end there, where the record is put together from borrowed pointers and
 * delivered before the call returns.
 */
#include "utils/logging/logger.h"

#include "utils/logging/log_helpers.h"

// Only a variadic function itself can open its arguments, hence macros.
#define WITH_ARGUMENTS(condition, call)     \
    if (format != nullptr && (condition)) { \
        va_list arguments;                  \
        va_start(arguments, format);        \
        call;                               \
        va_end(arguments);                  \
    }
// Because logit is virtual, an override in a derived class receives these lines too. A null
// context becomes an empty text and does not drop the line.
#define SEND(level, context1, context2) \
    WITH_ARGUMENTS(true, logit(level, textOrEmpty(context1), textOrEmpty(context2), format, arguments))
// A null drops the line here, unlike in SEND: logWarn("Net", nullptr, "x") sends nothing, while
// warn(nullptr, "x") is sent with an empty context.
#define SEND_AS(component, level, context1)        \
    WITH_ARGUMENTS(bothGiven(component, context1), \
                   _sendToRegisteredTarget(level, context1, "", component, format, arguments))

namespace tavik {
namespace {

bool bothGiven(const char* first, const char* second) {
    return first != nullptr && second != nullptr;
}

}  // namespace

Logger::Logger(const char* targetIdentifier, const char* sessionId, const char* domain, const char* subDomain,
               const char* component)
    : m_sessionId(textOrEmpty(sessionId)),
      m_domain(textOrEmpty(domain)),
      m_subDomain(textOrEmpty(subDomain)),
      m_component(textOrEmpty(component)),
      m_targetIdentifier(textOrEmpty(targetIdentifier)) {}

// The identifier is looked up anew for each line, so lines logged after a change go to the targets
// under the new one.
bool Logger::setTargetIdentifier(const char* text) {
    return assignText(m_targetIdentifier, text);
}

bool Logger::setSessionId(const char* text) {
    return assignText(m_sessionId, text);
}

bool Logger::setDomain(const char* text) {
    return assignText(m_domain, text);
}

bool Logger::setSubDomain(const char* text) {
    return assignText(m_subDomain, text);
}

bool Logger::setComponent(const char* text) {
    return assignText(m_component, text);
}

void Logger::trace(const char* format, ...) {
    SEND(kLogLevelTrace, "", "")
}

void Logger::debug(const char* format, ...) {
    SEND(kLogLevelDebug, "", "")
}

void Logger::info(const char* format, ...) {
    SEND(kLogLevelInfo, "", "")
}

void Logger::warn(const char* context1, const char* format, ...) {
    SEND(kLogLevelWarn, context1, "")
}

void Logger::error(const char* context1, const char* format, ...) {
    SEND(kLogLevelError, context1, "")
}

void Logger::fatal(const char* context1, const char* format, ...) {
    SEND(kLogLevelFatal, context1, "")
}

void Logger::log(Log_Level level, const char* context1, const char* context2, const char* format, ...) {
    SEND(level, context1, context2)
}

void Logger::logit(Log_Level level, const char* context1, const char* context2, const char* format, va_list arguments) {
    _sendToRegisteredTarget(level, context1, context2, m_component.c_str(), format, arguments);
}

// The forms without a context pass "" for it, so apart from the format only the component can drop
// the line.
void Logger::logTrace(const char* component, const char* format, ...) {
    SEND_AS(component, kLogLevelTrace, "")
}

void Logger::logDebug(const char* component, const char* format, ...) {
    SEND_AS(component, kLogLevelDebug, "")
}

void Logger::logInfo(const char* component, const char* format, ...) {
    SEND_AS(component, kLogLevelInfo, "")
}

void Logger::logWarn(const char* component, const char* context1, const char* format, ...) {
    SEND_AS(component, kLogLevelWarn, context1)
}

void Logger::logError(const char* component, const char* context1, const char* format, ...) {
    SEND_AS(component, kLogLevelError, context1)
}

void Logger::logFatal(const char* component, const char* context1, const char* format, ...) {
    SEND_AS(component, kLogLevelFatal, context1)
}

void Logger::_sendToRegisteredTarget(Log_Level level, const char* context1, const char* context2, const char* component,
                                     const char* format, va_list arguments) const {
    va_list addressable;  // a parameter of this type may have decayed to a pointer
    // The targets read from this copy, so the caller's list is not advanced.
    va_copy(addressable, arguments);
    // The record owns nothing: its texts belong to this logger and the caller, and args points at
    // the local copy. A target that keeps any of it beyond writeLog must copy it.
    const LogRecord record{
        .level = level,
        .sessionId = m_sessionId.c_str(),
        .domain = m_domain.c_str(),
        .subDomain = m_subDomain.c_str(),
        .component = component,
        .context1 = context1,
        .context2 = context2,
        .format = format,
        .args = &addressable,
    };
    m_core->log(m_targetIdentifier.c_str(), record);
    // This has to wait until log returns, since the targets reach the copy through the record.
    va_end(addressable);
}

}  // namespace tavik
