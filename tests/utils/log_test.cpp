#include "utils/log.h"

#include <string>

#include <gmock/gmock.h>

#include "utils/held_locks.h"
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

// The host may end the thread or the process, or call in, inside the log, so a line logged under one of the module's
// locks, or on a quiet thread, reaches it only once the thread may call it again: in the order logged, with its texts
// as they were when it was logged.
TEST(UtilityLog, ALineWaitsUntilTheThreadMayCallTheHostAndKeepsItsPlace) {
    support::LogCapture host;
    TavikUtils::Mutex outer;
    TavikUtils::Mutex inner;
    {
        const TavikUtils::Hold holdOuter(outer);
        std::string text = "first";
        TAVIK_LOG(Info, "Test", "%s %d", text.c_str(), 1);
        text = "changed";
        {
            const TavikUtils::Hold holdInner(inner);
            TAVIK_LOG(Info, "Test", "second");
        }
        EXPECT_THAT(host.take(), IsEmpty()) << "a line went out under a lock";
    }
    TAVIK_LOG(Info, "Test", "third");
    EXPECT_THAT(host.take(), ElementsAre("30 Test: first 1", "30 Test: second", "30 Test: third"));

    {
        const TavikUtils::HeldLocks::Quiet quiet;
        TAVIK_LOG(Info, "Test", "quiet");
        EXPECT_THAT(host.take(), IsEmpty()) << "a line went out from a quiet thread";
    }
    TAVIK_LOG(Info, "Test", "after");
    EXPECT_THAT(host.take(), ElementsAre("30 Test: quiet", "30 Test: after"));
}

}  // namespace
