#pragma once

#include <cstdint>

namespace tavik {

// Severity of a log line. The numbers cross the host boundary, hence a plain enumeration.
enum Log_Level : std::int32_t {
    kLogLevelTrace = 10,
    kLogLevelDebug = 20,
    kLogLevelInfo = 30,
    kLogLevelWarn = 40,
    kLogLevelError = 50,
    kLogLevelFatal = 60,
    kLogLevelNone = 70,
};

}  // namespace tavik
