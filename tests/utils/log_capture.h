#pragma once

#include <array>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "utils/held_locks.h"
#include "utils/log.h"

namespace support {

// While it lives, collects the utility library's log as lines of the form "40 FileUtils: text". One at a time.
class LogCapture {
public:
    LogCapture() { TavikUtils::SetLogger(&record, nullptr); }
    ~LogCapture() {
        TavikUtils::SetLogger(nullptr, nullptr);
        take();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines since the last call.
    std::vector<std::string> take() {
        const std::scoped_lock lock(s_mutex);
        return std::exchange(s_lines, {});
    }

private:
    [[gnu::format(printf, 6, 7)]] static void record(int level, const char* /*module*/, const char* component,
                                                     const char* /*context1*/, const char* /*context2*/,
                                                     const char* format, ...) {
        std::array<char, 4096> text{};
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(text.data(), text.size(), format, arguments);
        va_end(arguments);
        // The host is never called where it must not be: under one of the module's locks, or on a quiet thread.
        const char* const where = TavikUtils::HeldLocks::mayCallHost() ? "" : " (called under a lock)";
        const std::scoped_lock lock(s_mutex);
        s_lines.push_back(std::to_string(level) + " " + component + ": " + text.data() + where);
    }

    static inline std::mutex s_mutex;
    static inline std::vector<std::string> s_lines;  // guarded by s_mutex
};

}  // namespace support
