// The file target. It appends each line whole to a file that other threads and processes may write too:
//
//     03/09/15 14:05:09:042 | [INFO] | session | domain | sub-domain | component | context1 | context2 | 4711 | text
//
// A message that carries a JSON Web Token is withheld. Write errors are not reported; the next line tries afresh.
// At registration, and every quarter of an hour of logging, a file that has grown too large is moved into a segment.
#pragma once

#include <ctime>
#include <mutex>
#include <string>

#include "utils/logging/binary_lock.h"
#include "utils/logging/log_target_base.h"

namespace tavik {

class LogTargetDefault : public LogTargetBase {
public:
    explicit LogTargetDefault(const char* identifier);

    // A new file is made writable for every user.
    bool SetStreamHandle(std::fstream& stream) override;
    // Chooses a file directly in the logs folder.
    bool SetStreamPath(const char* fileName);

    bool onRegisterTarget() override;
    bool onUnregisterTarget() override;

    // Always true. Writes nothing below the level or while the target is not registered.
    bool writeLog(const LogRecord& record) override;
    // Adds the line end and flushes.
    virtual void WriteStream(const char* text);

    // Appends to `line`, without a line end.
    void formatLog(const LogRecord& record, const std::string& message, std::string& line);
    // Also notes the time as that of the latest line.
    std::string getTimeStr(unsigned long long timeMs);
    std::string getCurrentThreadID() const;
    static std::string getLogLevelString(Log_Level level);

    // --- Segments (log_segments.cpp). A segment of "X.log" is "X 2015-03-09 14-05-09.log" in the same folder, and no
    // other file is ever deleted. Nobody may write to the log during these calls.

    // If the file has reached the size for the level: copies it to a segment, empties it if that worked, and prunes.
    // False when the size is unknown or the file cannot be reopened.
    bool SegmentLogFile();
    // Empties the file and leaves the stream closed.
    bool cleanFile();
    // Keeps the `n` newest of the segments from the last `n` days. Here and below, `n` under 1 deletes nothing.
    void removeLogFilesExceptLastN(int n);
    // Keeps all segments from the last `n` days.
    void removeLogFilesBeforeNDays(int n);
    // Makes the file itself a segment, into which an open stream goes on writing. Replaces nothing.
    bool renameLogFile();
    const std::string& getRenamedFilePath() const { return m_renamedFilePath; }

private:
    bool m_bLogThreadId;
    std::string m_renamedFilePath;

    std::mutex m_writeMutex;                 // taken before m_lock; also guards the stream while lines are written
    BinaryLock m_lock;                       // keeps out the file's other targets; usable only while registered
    std::time_t m_lastSegmentCheckTime = 0;  // guarded by m_writeMutex
    std::time_t m_lastLogTime = 0;           // guarded by m_writeMutex
};

}  // namespace tavik
