#include "utils/logging/log_target_base.h"

#include <algorithm>

#include "utils/logging/log_helpers.h"

namespace tavik {
namespace {

constexpr const char* kDefaultFileName = "Tavik.log";
constexpr const char* kDefaultSeparator = " | ";
constexpr const char* kDefaultFolder = "Zephyra/BREM";
constexpr const char* kSharedMarkerName = "vyx";

bool hasMarker(std::string folder, std::string fileName, const char* extension) {
    return changeFileExtension(fileName, extension) && appendPath(folder, fileName) && fileExistsAtPath(folder);
}

}  // namespace

LogTargetBase::LogTargetBase(const char* identifier) : m_identifier(textOrEmpty(identifier)) {
    setDefaultValues();
}

void LogTargetBase::setDefaultValues() {
    m_separator = kDefaultSeparator;
    m_fileName = kDefaultFileName;
    m_filePath.clear();
    m_bFileUsable = true;
    m_bRegistered = false;
    m_refCount = 0;
    setLogLevel(kLogLevelInfo);
}

bool LogTargetBase::setIdentifier(const char* identifier) {
    return assignText(m_identifier, identifier);
}

void LogTargetBase::setLogLevel(Log_Level level) {
    m_logLevel = level;
    std::string logsFolder;
    if (!getTempPath(logsFolder)) {
        return;
    }
    for (const char* name : {m_fileName.c_str(), kSharedMarkerName}) {
        if (hasMarker(logsFolder, name, "trace")) {
            m_logLevel = kLogLevelTrace;
            return;
        }
        if (hasMarker(logsFolder, name, "debug")) {
            m_logLevel = std::min(level, kLogLevelDebug);
            return;
        }
    }
}

bool LogTargetBase::setLogFile(const char* fileName, const char* folder) {
    const std::string name = textOrEmpty(fileName);
    std::fstream trial;
    m_bFileUsable = chooseFile(name.empty() ? m_fileName : name, textOrEmpty(folder)) &&
                    SetStreamHandle(m_bRegistered ? m_stream : trial);
    return m_bFileUsable;
}

bool LogTargetBase::chooseFile(const std::string& fileName, std::string folder) {
    if (folder.empty()) {
        if (!getTempPath(folder) || !appendPath(folder, kDefaultFolder)) {
            return false;
        }
        createDirectoryPath(folder);
    }
    if (!isFileName(fileName) || !appendPath(folder, fileName)) {
        return false;
    }
    m_filePath = std::move(folder);
    return getFilePathBaseName(m_filePath, m_fileName);
}

}  // namespace tavik
