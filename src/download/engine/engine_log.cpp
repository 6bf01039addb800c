#include "download/engine/engine_log.h"

#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/folders.h"
#include "utils/lasting.h"
#include "utils/logging/log_target_default.h"
#include "utils/logging/logger.h"
#include "utils/logging/logging_core.h"

namespace brakk {
namespace {

constexpr const char* kTargetIdentifier = "BRAKK";
constexpr const char* kLogFolderInHome = "/Library/Logs/Zephyra/BREM/VeltoDownload";
constexpr const char* kLogFileName = "DLM.log";

// A log that cannot be opened is no reason to fail a download; its lines are simply lost.
class EngineLog {
public:
    EngineLog() {
        const std::string folder = consoleUserHomeFolder() + kLogFolderInHome;
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        m_target.setLogFile(kLogFileName, folder.c_str());
        m_target.setLogLevel(tavik::kLogLevelInfo);
        tavik::LoggingCore::getInstance()->registerTarget(&m_target);
    }
    ~EngineLog() { tavik::LoggingCore::getInstance()->unregisterTarget(&m_target); }

    tavik::Logger& logger() { return m_logger; }

private:
    tavik::Logger m_logger{kTargetIdentifier};
    tavik::LogTargetDefault m_target{kTargetIdentifier};
};

struct LogSlot {
    std::mutex mutex;              // not a DownloadMutex, which logs
    std::optional<EngineLog> log;  // guarded by mutex
};

// Made when the module is loaded, and never destroyed: whoever still has to stop a download at exit may log.
TavikUtils::Lasting<LogSlot> slot;

}  // namespace

tavik::AbstractLogger& getEngineLogger() {
    const std::scoped_lock lock(slot->mutex);
    return (slot->log ? *slot->log : slot->log.emplace()).logger();
}

void shutdownEngineLogger() {
    const std::scoped_lock lock(slot->mutex);
    slot->log.reset();
}

std::string userHomeFolder() {
    return platform::folderPath(platform::Folder::UserHome).value_or("");
}

std::string consoleUserHomeFolder() {
    return userHomeFolder();
}

}  // namespace brakk
