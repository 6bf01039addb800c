#pragma once

#include <cstdarg>

#include "utils/log_level.h"

namespace tavik {

// A sink for printf-style log lines. Never owned, and so never deleted, through this interface.
class AbstractLogger {
public:
    [[gnu::format(printf, 2, 3)]] virtual void trace(const char* format, ...) = 0;
    [[gnu::format(printf, 2, 3)]] virtual void debug(const char* format, ...) = 0;
    [[gnu::format(printf, 2, 3)]] virtual void info(const char* format, ...) = 0;
    [[gnu::format(printf, 3, 4)]] virtual void warn(const char* context1, const char* format, ...) = 0;
    [[gnu::format(printf, 3, 4)]] virtual void error(const char* context1, const char* format, ...) = 0;
    [[gnu::format(printf, 3, 4)]] virtual void fatal(const char* context1, const char* format, ...) = 0;

    [[gnu::format(printf, 5, 6)]] virtual void log(Log_Level level, const char* context1, const char* context2,
                                                   const char* format, ...) = 0;
    [[gnu::format(printf, 5, 0)]] virtual void logit(Log_Level level, const char* context1, const char* context2,
                                                     const char* format, va_list arguments) = 0;

    [[gnu::format(printf, 3, 4)]] virtual void logTrace(const char* component, const char* format, ...) = 0;
    [[gnu::format(printf, 3, 4)]] virtual void logDebug(const char* component, const char* format, ...) = 0;
    [[gnu::format(printf, 3, 4)]] virtual void logInfo(const char* component, const char* format, ...) = 0;
    [[gnu::format(printf, 4, 5)]] virtual void logWarn(const char* component, const char* context1, const char* format,
                                                       ...) = 0;
    [[gnu::format(printf, 4, 5)]] virtual void logError(const char* component, const char* context1, const char* format,
                                                        ...) = 0;
    [[gnu::format(printf, 4, 5)]] virtual void logFatal(const char* component, const char* context1, const char* format,
                                                        ...) = 0;

protected:
    ~AbstractLogger() = default;
};

}  // namespace tavik
