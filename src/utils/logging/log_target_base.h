// A destination for log lines: its identifier, its file and its level.
//
// The owner chooses the file, then the level, registers the target with LoggingCore, and unregisters it before deleting
// it. Only writeLog and the reference count are for several threads at once.
#pragma once

#include <atomic>
#include <fstream>
#include <string>

#include "utils/logging/log_record.h"

namespace tavik {

class LogTargetBase {
public:
    explicit LogTargetBase(const char* identifier = nullptr);
    virtual ~LogTargetBase() = default;

    // Opens `stream` on the log file, for appending.
    virtual bool SetStreamHandle(std::fstream& stream) = 0;
    virtual bool onRegisterTarget() = 0;
    virtual bool onUnregisterTarget() = 0;
    virtual bool writeLog(const LogRecord& record) = 0;

    // "Tavik.log" at level INFO, not registered. The identifier stays.
    void setDefaultValues();

    // False, with nothing changed, for null.
    bool setIdentifier(const char* identifier);
    const std::string& getIdentifier() const { return m_identifier; }

    // A user can ask for more detail with a marker file in the logs folder. For the file "X.log", the first that
    // exists of X.trace, X.debug, vyx.trace and vyx.debug lowers the level. They are looked for only here.
    void setLogLevel(Log_Level level);
    Log_Level getLogLevel() const { return m_logLevel; }

    // Creates the file. No name keeps the current one; no folder means Zephyra/BREM in the logs folder, the only
    // folder that is created on demand. After a failure the target cannot be registered until a later call succeeds.
    bool setLogFile(const char* fileName, const char* folder);

    void incrementRefCount() { ++m_refCount; }
    void decrementRefCount() { --m_refCount; }
    int getRefCount() const { return m_refCount; }

protected:
    std::string m_identifier;
    std::string m_separator;
    std::string m_fileName;
    std::string m_filePath;
    Log_Level m_logLevel = kLogLevelInfo;
    std::fstream m_stream;
    bool m_bFileUsable = true;
    bool m_bRegistered = false;

private:
    bool chooseFile(const std::string& fileName, std::string folder);

    std::atomic<int> m_refCount = 0;
};

}  // namespace tavik
