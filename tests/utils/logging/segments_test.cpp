#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <set>

#include "utils/logging/log_helpers.h"
#include "utils/logging/logging_test.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

constexpr std::uintmax_t kMiB = 1024 * 1024;

class LogSegmentsTest : public LoggingTest {
protected:
    // Moves the process to a time zone where it is about noon, so that the date holds still during the test.
    LogSegmentsTest() {
        setenv("TZ", ("UTC" + std::to_string(std::time(nullptr) / 3600 % 24 - 12)).c_str(), 1);
        tzset();
    }

    static void grow(const std::string& path, std::uintmax_t size) {
        support::writeFile(path, "beginning");
        fs::resize_file(path, size);
    }

    std::string plantSegment(int day, const char* time) const {
        std::string date;
        getOffSetDate(date, day);
        std::string name = "DLM " + date + ' ' + time + ".log";
        support::writeFile(folder / name, "old");
        return name;
    }

    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
            if (entry.is_regular_file()) {
                names.insert(entry.path().lexically_relative(folder.path()));
            }
        }
        return names;
    }
};

TEST_F(LogSegmentsTest, SizeLimitDependsOnTheLevel) {
    for (const auto& [level, limit] :
         {std::pair{kLogLevelWarn, 10 * kMiB}, {kLogLevelDebug, 20 * kMiB}, {kLogLevelTrace, 50 * kMiB}}) {
        for (const std::uintmax_t size : {limit - 1, limit}) {
            grow(livePath, size);
            const Registered target(folder.path(), "DLM.log", level);
            EXPECT_EQ(fs::file_size(livePath), size < limit ? size : 0);
        }
    }
}

TEST_F(LogSegmentsTest, FullLogIsSegmentedAndOnlyOldSegmentsGo) {
    std::set<std::string> survivors{
        "DLM.log",
        "DLM.trace",
        "DLM notes.log",
        "DLM 2015-03-09 14-05-09.log.bak",
        "DLM 2015-03-09 14-05-xx.log",
        "DLX 2015-03-09 14-05-09.log",
        "DLM2 2015-03-09 14-05-09.log",
        "DLM old/DLM 2015-03-09 14-05-09.log",
    };
    for (const std::string& name : survivors) {
        support::writeFile(folder / name, "");
    }
    plantSegment(-3, "10-00-00");
    plantSegment(-1, "10-00-00");
    survivors.insert(plantSegment(0, "00-00-01"));
    grow(livePath, 10 * kMiB + 5);
    const std::string content = support::readFile(livePath);

    const Registered target(folder.path(), "DLM.log");
    logger.info("afterwards");

    std::set<std::string> added = files();
    for (const std::string& name : survivors) {
        EXPECT_EQ(added.erase(name), 1u) << name;
    }
    ASSERT_THAT(added, ElementsAre(testing::MatchesRegex("DLM [0-9-]{10} 1[23]-[0-9-]{5}\\.log")));
    EXPECT_TRUE(support::readFile(folder / *added.begin()) == content);
    EXPECT_THAT(linesOf(livePath), ElementsAre("[INFO]|||||||afterwards"));
}

TEST_F(LogSegmentsTest, ExactKeepMarkerStopsPruning) {
    for (const auto& [text, kept] : {std::pair{"keeplogs", true}, {"keeplogs\n", false}}) {
        support::writeFile(folder / "vyx.trace", text);
        const std::string old = plantSegment(-9, "10-00-00");
        grow(livePath, 10 * kMiB);
        const Registered target(folder.path(), "DLM.log");
        EXPECT_EQ(files().contains(old), kept);
    }
}

TEST_F(LogSegmentsTest, SizeIsCheckedOnceAQuarterOfAnHourWasLogged) {
    Registered target(folder.path(), "DLM.log");
    const unsigned long long later = (std::time(nullptr) + 900) * 1000ULL;
    grow(livePath, 10 * kMiB);
    target.writeLog({.format = "now"});
    target.writeLog({.format = "later", .timeMs = later});
    EXPECT_GT(fs::file_size(livePath), 10 * kMiB);

    target.writeLog({.format = "checked", .timeMs = later});
    EXPECT_THAT(linesOf(livePath), ElementsAre("[INFO]|||||||checked"));

    grow(livePath, 10 * kMiB);
    target.writeLog({.format = "too soon", .timeMs = later});
    EXPECT_GT(fs::file_size(livePath), 10 * kMiB);
}

TEST_F(LogSegmentsTest, FailedCopyKeepsTheLog) {
    Registered target(folder.path(), "DLM.log");
    grow(livePath, 10 * kMiB + 5);
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit tight{10 * kMiB, usual.rlim_max};  // only the very last write fails
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);

    target.SegmentLogFile();

    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(fs::file_size(livePath), 10 * kMiB + 5);
    EXPECT_THAT(files(), ElementsAre("DLM.log"));
}

TEST_F(LogSegmentsTest, FailedReopenIsRetriedAtTheNextLine) {
    struct FlakyTarget : LogTargetDefault {
        using LogTargetDefault::LogTargetDefault;
        bool SetStreamHandle(std::fstream& stream) override {
            return !std::exchange(failOnce, false) && LogTargetDefault::SetStreamHandle(stream);
        }
        bool failOnce = false;
    };
    Registered<FlakyTarget> target(folder.path(), "DLM.log");
    grow(livePath, 10 * kMiB);
    target.failOnce = true;

    EXPECT_FALSE(target.SegmentLogFile());
    logger.info("not lost");

    EXPECT_THAT(linesOf(livePath), ElementsAre("[INFO]|||||||not lost"));
}

TEST_F(LogSegmentsTest, PruningByAgeCountsNothing) {
    Registered target(folder.path(), "DLM.log");
    const std::set<std::string> recent{"DLM.log", plantSegment(-1, "01-00-00"), plantSegment(-1, "02-00-00"),
                                       plantSegment(0, "01-00-00")};
    const std::string old = plantSegment(-2, "23-59-59");

    target.removeLogFilesBeforeNDays(0);
    target.removeLogFilesExceptLastN(0);
    target.removeLogFilesExceptLastN(-1);
    EXPECT_TRUE(files().contains(old));

    target.removeLogFilesBeforeNDays(2);
    EXPECT_EQ(files(), recent);
}

TEST_F(LogSegmentsTest, RenamedFileGoesOnReceivingLines) {
    Registered target(folder.path(), "DLM.log");

    ASSERT_TRUE(target.renameLogFile());
    logger.info("followed");

    EXPECT_FALSE(fs::exists(livePath));
    EXPECT_FALSE(target.renameLogFile());
    EXPECT_THAT(linesOf(target.getRenamedFilePath()), ElementsAre("[INFO]|||||||followed"));
}

TEST(LogHelpersTest, DotInAFolderNameIsNoExtension) {
    EXPECT_EQ(withTimeStamp("/a.b/c.d.log", "T"), "/a.b/c.d T.log");
    EXPECT_EQ(withTimeStamp("/a.b/c", "T"), "/a.b/c T.");
}

}  // namespace
}  // namespace tavik
