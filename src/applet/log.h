// The module's road to the host's log.
//
// The host formats the line and understands only "%s" and "%d", four at most. Outside text is always an argument,
// never the format, and no line may hold a token or a password. Any thread may log.
#pragma once

#include <atomic>

#include "platform/thread_end.h"
#include "utils/log.h"

namespace RoriZazurOZ {

inline constexpr const char* kModuleName = "RoriZazurOZ";

inline constexpr const char* kLogComponent = "VeziVavov_BL";

// Set by `initialize`. Lines are dropped, their arguments unevaluated, while it is null.
inline std::atomic<TavikUtils::LogFunction> kLogMessageFnPtr{nullptr};

}  // namespace RoriZazurOZ

// A line is not sent from a thread that is being ended, and the host may end the thread inside the call.
#define HOME_LOG_AS(component, level, ...)                                                                       \
    do {                                                                                                         \
        if (const ::TavikUtils::CheckedLogFunction logHost_ = ::RoriZazurOZ::kLogMessageFnPtr.load();            \
            logHost_ != nullptr && !::platform::thread_end::isUnderway()) {                                      \
            try {                                                                                                \
                logHost_(::tavik::kLogLevel##level, ::RoriZazurOZ::kModuleName, component, "", "", __VA_ARGS__); \
            } catch (...) {                                                                                      \
                ::platform::thread_end::rethrowIfEnding();                                                       \
            }                                                                                                    \
        }                                                                                                        \
    } while (false)

// `level` is Trace, Debug, Info, Warn or Error:
//
//     HOME_LOG(Warn, "NotificationsManager : unknown id %s", id.c_str());
#define HOME_LOG(level, ...) HOME_LOG_AS(::RoriZazurOZ::kLogComponent, level, __VA_ARGS__)
