// The utility library's road to the host's log, and the one way by which both it and the module's own road
// (applet/log.h) reach the host.
//
// The host formats the line and understands only "%s" and "%d". Outside text is always an argument, never the format.
// Any thread may log. The log is a call to the host like any other: it is never made while the thread holds one of the
// module's locks (utils/held_locks.h), since the host may call in, end the thread or end the process inside it. A line
// logged under a lock waits, with copies of its texts, until the thread has let go of its last lock and sent what it
// queued meanwhile; a line that does not wait lets those that do go first, so the lines of one thread reach the host in
// the order in which they were logged.
#pragma once

#include <atomic>
#include <string>
#include <tuple>
#include <type_traits>

#include "platform/thread_end.h"
#include "utils/abstract_logger.h"
#include "utils/held_locks.h"
#include "utils/log_level.h"
#include "utils/process_end.h"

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

// Never called: the log macros name it so that the compiler checks each format against its arguments.
[[gnu::format(printf, 1, 2)]] inline void checkLogFormat(const char* /*format*/, ...) {}

namespace host_log {

// A text argument of a line that waits, copied; a null one stays null.
class KeptText {
public:
    explicit KeptText(const char* text) : m_bNull(text == nullptr), m_text(text != nullptr ? text : "") {}
    const char* get() const { return m_bNull ? nullptr : m_text.c_str(); }

private:
    bool m_bNull;
    std::string m_text;
};

template <typename Value>
auto keep(Value value) {
    if constexpr (std::is_convertible_v<Value, const char*>) {
        return KeptText(value);
    } else {
        static_assert(std::is_arithmetic_v<Value> || std::is_enum_v<Value>, "a log line takes texts and numbers");
        return value;
    }
}
inline const char* pass(const KeptText& text) {
    return text.get();
}
template <typename Value>
Value pass(Value value) {
    return value;
}

// Once the process is ending no line goes out, and a thread whose call returns then goes no further. A thread that the
// host ends inside the call unwinds on; anything else that the host throws is dropped.
template <typename... Values>
void call(LogFunction host, int level, const char* module, const char* component, const char* format,
          Values... values) {
    process_end::HostCall call;
    if (!call) {
        return;
    }
    try {
        host(level, module, component, "", "", format, values...);
        call.returned();
    } catch (...) {
        platform::thread_end::rethrowIfEnding();
    }
}

}  // namespace host_log

// Sends one line to `host`, at once if the calling thread holds none of the module's locks, else once it has let go of
// its last one. `module` and `format` are literals; nothing goes out from a thread that is being ended.
template <typename... Arguments>
void logToHost(LogFunction host, int level, const char* module, const char* component, const char* format,
               const Arguments&... arguments) {
    if (platform::thread_end::isUnderway()) {
        return;
    }
    if (HeldLocks::mayCallHost()) {
        HeldLocks::catchUp();
        host_log::call(host, level, module, component, format, arguments...);
        return;
    }
    HeldLocks::whenFree([host, level, module, component = std::string(component), format,
                         kept = std::tuple(host_log::keep(arguments)...)] {
        std::apply(
            [&](const auto&... values) {
                host_log::call(host, level, module, component.c_str(), format, host_log::pass(values)...);
            },
            kept);
    });
}

}  // namespace TavikUtils

// Logs to `logger`, or along the library's road when it is null. `level` is Trace, Debug, Info, Warn or Error:
//
//     TAVIK_LOG_TO(logger, Warn, "FileUtils", "Cannot open %s", path.c_str());
#define TAVIK_LOG_TO(logger, level, component, ...)                                                               \
    do {                                                                                                          \
        ::tavik::AbstractLogger* const logOwn_ = (logger);                                                        \
        const ::TavikUtils::LogFunction logHost_ = ::TavikUtils::tavikUtilsLogMessageFnPtr.load();                \
        if (false) {                                                                                              \
            ::TavikUtils::checkLogFormat(__VA_ARGS__);                                                            \
        }                                                                                                         \
        if (logOwn_ == nullptr && logHost_ != nullptr) {                                                          \
            ::TavikUtils::logToHost(logHost_, ::tavik::kLogLevel##level, "TavikUtils", component, __VA_ARGS__);   \
        } else if (auto* const logSink_ = logOwn_ != nullptr ? logOwn_ : ::TavikUtils::tavikUtilsLogger.load()) { \
            logSink_->log(::tavik::kLogLevel##level, "", component, __VA_ARGS__);                                 \
        }                                                                                                         \
    } while (false)

#define TAVIK_LOG(level, component, ...) TAVIK_LOG_TO(nullptr, level, component, __VA_ARGS__)
