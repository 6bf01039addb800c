#pragma once

#include <sys/sem.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "support/temp_dir.h"
#include "utils/logging/log_target_default.h"
#include "utils/logging/logger.h"
#include "utils/text_operations.h"

namespace tavik {

inline constexpr const char* kTestIdentifier = "TEST";
inline constexpr int kLogProjectId = 11;

// The semaphore set of a log file, or -1.
inline int semaphoreSetOf(const std::string& path) {
    return semget(ftok(path.c_str(), kLogProjectId), 0, 0);
}

// A target that its scope registers and unregisters.
template <typename Target = LogTargetDefault>
struct Registered : Target {
    Registered(const std::string& folder, const char* fileName, Log_Level level = kLogLevelInfo)
        : Target(kTestIdentifier) {
        EXPECT_TRUE(this->setLogFile(fileName, folder.c_str()));
        this->setLogLevel(level);
        EXPECT_TRUE(LoggingCore::getInstance()->registerTarget(this));
    }
    ~Registered() override { LoggingCore::getInstance()->unregisterTarget(this); }
};

// A home folder and a log folder of the test's own.
class LoggingTest : public testing::Test {
protected:
    LoggingTest() {
        setenv("HOME", home.path().c_str(), 1);
        // Keys come from inode numbers, which are reused, so a new file may inherit the set of a killed process.
        support::writeFile(livePath, "");
        for (int spare = 0; semaphoreSetOf(livePath) != -1; ++spare) {
            std::filesystem::rename(livePath, home / std::to_string(spare));
            support::writeFile(livePath, "");
        }
    }
    ~LoggingTest() override { EXPECT_EQ(semaphoreSetOf(livePath), -1); }

    // Each line of the file without its time and its thread id.
    static std::vector<std::string> linesOf(const std::string& path) {
        std::vector<std::string> lines = StringUtils::Split(support::readFile(path), "\n");
        std::erase(lines, "");
        for (std::string& line : lines) {
            if (auto fields = StringUtils::Split(line, " | "); fields.size() == 10) {
                fields.erase(fields.begin() + 8);
                fields.erase(fields.begin());
                line = StringUtils::CombineStrings(fields, "|");
            }
        }
        return lines;
    }

    support::TempDir home;
    support::TempDir folder;
    const std::string livePath = folder / "DLM.log";
    Logger logger{kTestIdentifier};
};

}  // namespace tavik
