#pragma once

#include <cstdarg>

#include "utils/log_level.h"

namespace tavik {

// One line on its way from a logger to the targets. It owns nothing, and a null text reads as empty.
struct LogRecord {
    Log_Level level = kLogLevelInfo;
    const char* sessionId = nullptr;
    const char* domain = nullptr;
    const char* subDomain = nullptr;
    const char* component = nullptr;
    const char* context1 = nullptr;
    const char* context2 = nullptr;
    const char* format = nullptr;
    // Null makes `format` the message itself. All targets share the list, so each reads from a copy.
    va_list* args = nullptr;
    unsigned long long timeMs = 0;  // since the epoch; 0 means now
};

}  // namespace tavik
