/*
 * Formats log records into lines and appends them to a file shared with other threads and
 * processes. writeLog filters by level, builds the message, then takes the mutex and after it the
 * file lock; under both it may segment the file, reopens a broken stream and sends the line from
 * formatLog through WriteStream. Registration settles the path, opens the stream and then creates
 * the lock. formatLog also sets the clock for the next size check, through getTimeStr.
 */
#include "utils/logging/log_target_default.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <system_error>
#include <utility>

#include "utils/logging/log_helpers.h"
#include "utils/string_conversions.h"

namespace tavik {
namespace {

constexpr int kLockProjectId = 11;
constexpr mode_t kSharedFileMode = 0666;
constexpr std::time_t kSegmentCheckSeconds = 900;
constexpr size_t kMessageBufferSize = 4096;

constexpr std::pair<Log_Level, const char*> kLevelNames[] = {
    {kLogLevelTrace, "TRACE"}, {kLogLevelDebug, "DEBUG"}, {kLogLevelInfo, "INFO"}, {kLogLevelWarn, "WARN"},
    {kLogLevelError, "ERROR"}, {kLogLevelFatal, "FATAL"}, {kLogLevelNone, "NONE"},
};

// Holds the lock, if it could be taken, until the end of the scope.
class HeldLock {
public:
    explicit HeldLock(BinaryLock& lock) : m_lock(lock), m_bHeld(lock.wait()) {}
    // Releasing only what wait() granted keeps a failed wait from ending another holder's turn.
    ~HeldLock() {
        if (m_bHeld) {
            m_lock.release();
        }
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    explicit operator bool() const { return m_bHeld; }

private:
    BinaryLock& m_lock;
    bool m_bHeld;
};

bool systemHasThreadIds() {
    long major = 0;
    long minor = 0;
    long bugFix = 0;
    return !utilGetCurrentOSVersion(major, minor, bugFix) || major > 10 || minor > 5;
}

// The header and the payload of a token are both Base64 of a text that begins with {".
bool holdsToken(const std::string& message) {
    // Without "eyJ" the inner search yields npos, from which the outer one finds nothing. The dot
    // must follow the first "eyJ": "eyJh.eyJz" matches, ".eyJz" alone does not.
    return message.find(".eyJ", message.find("eyJ")) != std::string::npos;
}

std::string messageOf(const LogRecord& record) {
    // Text without arguments is passed on as it stands, so a percent sign in it is not read as a
    // conversion.
    if (record.args == nullptr || record.format == nullptr) {
        return textOrEmpty(record.format);
    }
    std::array<char, kMessageBufferSize> buffer{};
    getLogMessage(buffer.data(), buffer.size(), record.format, record.args);
    return buffer.data();
}

}  // namespace

LogTargetDefault::LogTargetDefault(const char* identifier)
    : LogTargetBase(identifier), m_bLogThreadId(systemHasThreadIds()) {}

bool LogTargetDefault::SetStreamHandle(std::fstream& stream) {
    struct stat status {};
    // This must be asked before open, which creates the file. Only a new file has its mode
    // widened, because the umask trims the mode at creation.
    const bool existed = lstat(m_filePath.c_str(), &status) == 0;
    stream.close();
    stream.open(m_filePath, std::ios::out | std::ios::app);
    if (stream.good() && !existed && chmod(m_filePath.c_str(), kSharedFileMode) != 0) {
        std::fprintf(stderr, "\n Error Set File permissions. errno = %s",
                     std::generic_category().message(errno).c_str());
    }
    return stream.good();
}

bool LogTargetDefault::SetStreamPath(const char* fileName) {
    if (!getTempPath(m_filePath)) {
        return false;
    }
    appendPath(m_filePath, textOrEmpty(fileName));
    return true;
}

bool LogTargetDefault::onRegisterTarget() {
    const std::scoped_lock guard(m_writeMutex);
    // The order matters: an unusable file ends the attempt, an empty path is filled from the file
    // name, and only then is the stream opened. The lock below needs the finished path.
    if (!m_bFileUsable || (m_filePath.empty() && !SetStreamPath(m_fileName.c_str())) || !SetStreamHandle(m_stream)) {
        return false;
    }
    m_lock.create(m_filePath, kLockProjectId);
    m_lastSegmentCheckTime = m_lastLogTime = std::time(nullptr);
    if (const HeldLock held{m_lock}) {
        SegmentLogFile();
    }
    m_bRegistered = true;
    return true;
}

bool LogTargetDefault::onUnregisterTarget() {
    const std::scoped_lock guard(m_writeMutex);
    m_stream.close();
    m_lock.finalize();
    m_bRegistered = false;
    return true;
}

bool LogTargetDefault::writeLog(const LogRecord& record) {
    if (record.level < m_logLevel) {
        return true;
    }
    const std::string message = messageOf(record);

    const std::scoped_lock guard(m_writeMutex);
    const HeldLock held(m_lock);
    if (!held) {
        return true;
    }
    // m_lastLogTime is still that of the previous line, as formatLog runs later. After a check at
    // 1000, a line at 1900 is written without one, and the line after it triggers the check. If
    // that fails, the old check time stays and the next line tries again.
    if (m_lastLogTime - m_lastSegmentCheckTime >= kSegmentCheckSeconds && SegmentLogFile()) {
        m_lastSegmentCheckTime = m_lastLogTime;
    }
    if (!m_stream.is_open() || !m_stream.good()) {
        SetStreamHandle(m_stream);
    }
    std::string line;
    formatLog(record, message, line);
    WriteStream(line.c_str());
    return true;
}

void LogTargetDefault::WriteStream(const char* text) {
    if (text == nullptr) {
        // The bad state makes the next writeLog reopen the stream; a successful open clears it.
        m_stream.setstate(std::ios::badbit);
        return;
    }
    m_stream << text << '\n' << std::flush;
}

void LogTargetDefault::formatLog(const LogRecord& record, const std::string& message, std::string& line) {
    const bool withheld = holdsToken(message);
    line += getTimeStr(record.timeMs) + m_separator;
    // A withheld message is shown as WARN, but the filter in writeLog has already judged its
    // original level.
    line += '[' + getLogLevelString(withheld ? kLogLevelWarn : record.level) + ']' + m_separator;
    for (const char* context :
         {record.sessionId, record.domain, record.subDomain, record.component, record.context1, record.context2}) {
        line += textOrEmpty(context) + m_separator;
    }
    line += getCurrentThreadID() + m_separator;
    line += withheld ? "Found access/device token. Log skipped." : message;
}

std::string LogTargetDefault::getTimeStr(unsigned long long timeMs) {
    if (timeMs == 0) {
        timeval now{};
        getCurrentTime(now);
        timeMs = now.tv_sec * 1000ULL + now.tv_usec / 1000;
    }
    m_lastLogTime = static_cast<std::time_t>(timeMs / 1000);
    std::string text;
    formatLocalTime(text, m_lastLogTime, "%x %X");
    // 1425909909042 gives 1425909909 seconds and 42 milliseconds, which are printed as "042".
    return StringUtils::StdStringFromStringWithFormat("%s:%.3d", text.c_str(), static_cast<int>(timeMs % 1000));
}

std::string LogTargetDefault::getCurrentThreadID() const {
    return m_bLogThreadId ? getStringFromInt(gettid()) : std::string();
}

std::string LogTargetDefault::getLogLevelString(Log_Level level) {
    for (const auto& [known, name] : kLevelNames) {
        if (known == level) {
            return name;
        }
    }
    return "ALL";
}

}  // namespace tavik
