// The utility library's road to the host's log. The module's own code uses applet/log.h instead.
//
// The host formats the line and understands only "%s" and "%d". Outside text is always an argument, never the format.
// Any thread may log.
#pragma once

#include <atomic>

#include "platform/thread_end.h"
#include "utils/abstract_logger.h"
#include "utils/log_level.h"

namespace TavikUtils {

// The host's log function; see applet/host_api.h.
using LogFunction = void (*)(int level, const char* module, const char* component, const char* context1,
                             const char* context2, const char* format, ...);
// The same, with the compiler checking the format against its arguments.
using CheckedLogFunction [[gnu::format(printf, 6, 7)]] = LogFunction;

inline std::atomic<LogFunction> tavikUtilsLogMessageFnPtr{nullptr};
inline std::atomic<tavik::AbstractLogger*> tavikUtilsLogger{nullptr};

// Lines go to `logFunction`; if that is null, to `logger`; if both are null, nowhere. Always true.
bool SetLogger(LogFunction logFunction, tavik::AbstractLogger* logger);

}  // namespace TavikUtils

// Logs to `logger`, or along the library's road when it is null. `level` is Trace, Debug, Info, Warn or Error:
//
//     TAVIK_LOG_TO(logger, Warn, "FileUtils", "Cannot open %s", path.c_str());
// Nothing goes to the host from a thread that is being ended (platform/thread_end.h).
#define TAVIK_LOG_TO(logger, level, component, ...)                                                               \
    do {                                                                                                          \
        ::tavik::AbstractLogger* const logOwn_ = (logger);                                                        \
        const ::TavikUtils::CheckedLogFunction logHost_ = ::TavikUtils::tavikUtilsLogMessageFnPtr.load();         \
        if (logOwn_ == nullptr && logHost_ != nullptr) {                                                          \
            if (!::platform::thread_end::isUnderway()) {                                                          \
                try {                                                                                             \
                    logHost_(::tavik::kLogLevel##level, "TavikUtils", component, "", "", __VA_ARGS__);            \
                } catch (...) {                                                                                   \
                    ::platform::thread_end::rethrowIfEnding();                                                    \
                }                                                                                                 \
            }                                                                                                     \
        } else if (auto* const logSink_ = logOwn_ != nullptr ? logOwn_ : ::TavikUtils::tavikUtilsLogger.load()) { \
            logSink_->log(::tavik::kLogLevel##level, "", component, __VA_ARGS__);                                 \
        }                                                                                                         \
    } while (false)

#define TAVIK_LOG(level, component, ...) TAVIK_LOG_TO(nullptr, level, component, __VA_ARGS__)
