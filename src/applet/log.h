// The module's road to the host's log.
//
// The host formats the line and understands only "%s" and "%d", four at most. Outside text is always an argument,
// never the format, and no line may hold a token or a password. Any thread may log, also under the module's locks: the
// line then waits until the thread has let go of them (utils/log.h).
#pragma once

#include <atomic>

#include "utils/log.h"

namespace RoriZazurOZ {

inline constexpr const char* kModuleName = "RoriZazurOZ";

inline constexpr const char* kLogComponent = "VeziVavov_BL";

// Set by `initialize`. Lines are dropped, their arguments unevaluated, while it is null.
inline std::atomic<TavikUtils::LogFunction> kLogMessageFnPtr{nullptr};

}  // namespace RoriZazurOZ

// The line's arguments are evaluated only while there is a host to take it (utils/log.h).
#define HOME_LOG_AS(component, level, ...)                                                                            \
    do {                                                                                                              \
        if (const ::TavikUtils::LogFunction logHost_ = ::RoriZazurOZ::kLogMessageFnPtr.load(); logHost_ != nullptr) { \
            if (false) {                                                                                              \
                ::TavikUtils::checkLogFormat(__VA_ARGS__);                                                            \
            }                                                                                                         \
            ::TavikUtils::logToHost(logHost_, ::tavik::kLogLevel##level, ::RoriZazurOZ::kModuleName, component,       \
                                    __VA_ARGS__);                                                                     \
        }                                                                                                             \
    } while (false)

// `level` is Trace, Debug, Info, Warn or Error:
//
//     HOME_LOG(Warn, "NotificationsManager : unknown id %s", id.c_str());
#define HOME_LOG(level, ...) HOME_LOG_AS(::RoriZazurOZ::kLogComponent, level, __VA_ARGS__)
