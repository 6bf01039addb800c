#include "utils/log.h"

#include <gmock/gmock.h>

#include "utils/log_capture.h"

namespace {

using tavik::Log_Level;
using testing::ElementsAre;
using testing::IsEmpty;

// The utility library calls nothing but `log`.
struct RecordingLogger final : tavik::AbstractLogger {
    void log(Log_Level level, const char* context1, const char* context2, const char* format, ...) override {
        lines.push_back(std::to_string(level) + "|" + context1 + "|" + context2 + "|" + format);
    }

    void trace(const char*, ...) override {}
    void debug(const char*, ...) override {}
    void info(const char*, ...) override {}
    void warn(const char*, const char*, ...) override {}
    void error(const char*, const char*, ...) override {}
    void fatal(const char*, const char*, ...) override {}
    void logit(Log_Level, const char*, const char*, const char*, va_list) override {}
    void logTrace(const char*, const char*, ...) override {}
    void logDebug(const char*, const char*, ...) override {}
    void logInfo(const char*, const char*, ...) override {}
    void logWarn(const char*, const char*, const char*, ...) override {}
    void logError(const char*, const char*, const char*, ...) override {}
    void logFatal(const char*, const char*, const char*, ...) override {}

    std::vector<std::string> lines;
};

TEST(UtilityLog, ALineGoesToItsOwnLoggerElseTheHostElseTheFallback) {
    RecordingLogger own;
    RecordingLogger fallback;
    support::LogCapture host;
    TavikUtils::SetLogger(TavikUtils::tavikUtilsLogMessageFnPtr, &fallback);

    TAVIK_LOG_TO(&own, Info, "Test", "own");
    TAVIK_LOG(Warn, "Test", "host %s %d", "100%s", 7);
    EXPECT_THAT(own.lines, ElementsAre("30||Test|own"));
    EXPECT_THAT(host.take(), ElementsAre("40 Test: host 100%s 7"));

    TavikUtils::SetLogger(nullptr, &fallback);
    TAVIK_LOG(Error, "Test", "fallback");
    TavikUtils::SetLogger(nullptr, nullptr);
    TAVIK_LOG(Error, "Test", "dropped");
    EXPECT_THAT(fallback.lines, ElementsAre("50||Test|fallback"));
    EXPECT_THAT(host.take(), IsEmpty());
}

}  // namespace
