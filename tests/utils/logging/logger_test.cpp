#include <unistd.h>

#include <filesystem>

#include "utils/logging/logging_test.h"

namespace tavik {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(LoggingTest, LineHasTenFields) {
    setenv("TZ", "UTC-2", 1);
    tzset();
    Registered target(folder.path(), "DLM.log");

    target.writeLog({kLogLevelError, "s", nullptr, "sd", "c", "", "c2", "100%s", nullptr, 1'425'902'709'042});

    EXPECT_EQ(support::readFile(livePath),
              "03/09/15 14:05:09:042 | [ERROR] | s |  | sd | c |  | c2 | " + std::to_string(gettid()) + " | 100%s\n");
}

TEST_F(LoggingTest, EachOperationFillsItsOwnFields) {
    const Registered target(folder.path(), "DLM.log", kLogLevelTrace);
    Logger full("other", "s", "d", "sd", nullptr);
    EXPECT_TRUE(full.setTargetIdentifier(kTestIdentifier) && full.setComponent("own"));
    EXPECT_FALSE(full.setDomain(nullptr));

    full.trace("%d", 1);
    full.debug("%d", 2);
    full.info("%d", 3);
    full.warn(nullptr, "%d", 4);
    full.error("x", "%d", 5);
    full.fatal("x", "%d", 6);
    full.log(static_cast<Log_Level>(35), "x", "y", "%d", 7);
    full.logTrace("c", "%d", 8);
    full.logDebug("c", "%d", 9);
    full.logInfo("c", "%d", 10);
    full.logWarn("c", "x", "%d", 11);
    full.logError("c", "x", "%d", 12);
    full.logFatal("c", "x", "%d", 13);
    full.logInfo(nullptr, "dropped");
    full.logWarn("c", nullptr, "dropped");
    Logger("unknown").info("dropped");

    EXPECT_THAT(
        linesOf(livePath),
        ElementsAre("[TRACE]|s|d|sd|own|||1", "[DEBUG]|s|d|sd|own|||2", "[INFO]|s|d|sd|own|||3",
                    "[WARN]|s|d|sd|own|||4", "[ERROR]|s|d|sd|own|x||5", "[FATAL]|s|d|sd|own|x||6",
                    "[ALL]|s|d|sd|own|x|y|7", "[TRACE]|s|d|sd|c|||8", "[DEBUG]|s|d|sd|c|||9", "[INFO]|s|d|sd|c|||10",
                    "[WARN]|s|d|sd|c|x||11", "[ERROR]|s|d|sd|c|x||12", "[FATAL]|s|d|sd|c|x||13"));
}

TEST_F(LoggingTest, WithholdsTokensAndCutsLongMessages) {
    const Registered target(folder.path(), "DLM.log");

    logger.error("", "Bearer %s", "eyJhbGc.eyJzdWI.c2ln");
    logger.debug("eyJhbGc.eyJzdWI.c2ln");
    logger.info("only.eyJone");
    logger.info("%s", std::string(5000, 'x').c_str());

    EXPECT_THAT(linesOf(livePath), ElementsAre("[WARN]|||||||Found access/device token. Log skipped.",
                                               "[INFO]|||||||only.eyJone", "[INFO]|||||||" + std::string(4094, 'x')));
}

TEST_F(LoggingTest, TargetsOfOneIdentifierEachFormatAndFilter) {
    const Registered chatty(folder.path(), "DLM.log", kLogLevelDebug);
    const Registered terse(folder.path(), "terse.log", kLogLevelInfo);

    logger.debug("fine");
    logger.info("%s %d", "both", 2);

    EXPECT_THAT(linesOf(livePath), ElementsAre("[DEBUG]|||||||fine", "[INFO]|||||||both 2"));
    EXPECT_THAT(linesOf(folder / "terse.log"), ElementsAre("[INFO]|||||||both 2"));
}

TEST_F(LoggingTest, RegistrationCountsOnceAndCanBeRepeated) {
    LoggingCore& core = *LoggingCore::getInstance();
    LogTargetDefault stranger(kTestIdentifier);
    EXPECT_FALSE(core.registerTarget(nullptr) || core.unregisterTarget(nullptr));
    EXPECT_TRUE(core.unregisterTarget(&stranger));

    Registered target(folder.path(), "DLM.log");
    EXPECT_TRUE(core.registerTarget(&target));
    EXPECT_FALSE(core.unregisterTarget(&stranger));
    logger.info("once");

    EXPECT_TRUE(core.unregisterTarget(&target));
    EXPECT_EQ(semaphoreSetOf(livePath), -1);
    EXPECT_TRUE(target.writeLog({.format = "closed"}));

    EXPECT_TRUE(core.registerTarget(&target));
    logger.info("again");
    EXPECT_THAT(linesOf(livePath), ElementsAre("[INFO]|||||||once", "[INFO]|||||||again"));
}

TEST_F(LoggingTest, BadFileBarsRegistrationUntilAGoodOneIsChosen) {
    LogTargetDefault target(kTestIdentifier);
    EXPECT_FALSE(target.setLogFile("DLM.log", (folder / "missing").c_str()));
    EXPECT_FALSE(target.setLogFile("../DLM.log", folder.path().c_str()));
    EXPECT_FALSE(target.onRegisterTarget());

    EXPECT_TRUE(target.setLogFile(nullptr, folder.path().c_str()));
    EXPECT_TRUE(target.onRegisterTarget());
    EXPECT_TRUE(target.setLogFile("moved.log", folder.path().c_str()));
    target.writeLog({.format = "here"});
    EXPECT_THAT(linesOf(livePath), IsEmpty());
    EXPECT_THAT(linesOf(folder / "moved.log"), ElementsAre("[INFO]|||||||here"));
}

TEST_F(LoggingTest, DefaultFilesLieBelowHomeAndAreShared) {
    using std::filesystem::perms;
    using std::filesystem::status;
    LogTargetDefault target(kTestIdentifier);

    EXPECT_TRUE(target.onRegisterTarget());
    EXPECT_TRUE(target.setLogFile("DLM.log", nullptr));

    EXPECT_EQ(status(home / "Library/Logs").permissions(), perms{0700});
    EXPECT_EQ(status(home / "Library/Logs/Tavik.log").permissions(), perms{0666});
    EXPECT_EQ(status(home / "Library/Logs/Zephyra/BREM/DLM.log").permissions(), perms{0666});
}

TEST_F(LoggingTest, FirstMarkerFileLowersTheLevel) {
    const struct {
        std::vector<std::string> markers;
        Log_Level asked, got;
    } cases[] = {
        {{"Tavik.trace", "DLM.trace/is-a-folder"}, kLogLevelWarn, kLogLevelWarn},
        {{"DLM.trace", "DLM.debug"}, kLogLevelNone, kLogLevelTrace},
        {{"DLM.debug", "vyx.trace"}, kLogLevelWarn, kLogLevelDebug},
        {{"DLM.debug"}, kLogLevelTrace, kLogLevelTrace},
        {{"vyx.trace", "vyx.debug"}, kLogLevelWarn, kLogLevelTrace},
        {{"vyx.debug"}, kLogLevelWarn, kLogLevelDebug},
    };
    for (const auto& row : cases) {
        std::filesystem::remove_all(home / "Library");
        for (const std::string& marker : row.markers) {
            support::writeFile(home / ("Library/Logs/" + marker), "");
        }
        EXPECT_EQ(Registered(folder.path(), "DLM.log", row.asked).getLogLevel(), row.got) << row.markers.front();
    }
}

TEST(LoggingCoreTest, SessionIdHasFiveDigitsAndSparesTheHostsSeed) {
    std::srand(7);
    const int expected = std::rand();
    std::srand(7);

    EXPECT_THAT(LoggingCore::generateSessionId(), testing::MatchesRegex("[1-9][0-9]{4}"));
    EXPECT_EQ(std::rand(), expected);
}

}  // namespace
}  // namespace tavik
