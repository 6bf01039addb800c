// LogTargetDefault: keeping the log file and its segments within bounds.
#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "utils/file_utils.h"
#include "utils/logging/log_helpers.h"
#include "utils/logging/log_target_default.h"
#include "utils/text_operations.h"

namespace tavik {
namespace {

namespace FileUtils = TavikUtils::FileUtils;

constexpr long long kMiB = 1024 * 1024;
constexpr int kKeptSegments = 2;
constexpr const char* kKeepMarkerName = "vyx.trace";
constexpr std::string_view kKeepMarkerText = "keeplogs";

// What getDatetime and getOffSetDate write, with 0 for any digit.
constexpr std::string_view kStampShape = "0000-00-00 00-00-00";
constexpr size_t kDateLength = kStampShape.find(' ');

long long sizeLimitFor(Log_Level level) {
    switch (level) {
        case kLogLevelTrace:
            return 50 * kMiB;
        case kLogLevelDebug:
            return 20 * kMiB;
        default:
            return 10 * kMiB;
    }
}

bool userKeepsAllSegments(std::string path) {
    std::array<char, kKeepMarkerText.size() + 2> text{};  // one byte too many, and the terminator
    if (removeLastPathComponent(path) && appendPath(path, kKeepMarkerName)) {
        std::ifstream(path).read(text.data(), text.size() - 1);
    }
    return text.data() == kKeepMarkerText;
}

// The stamp in the name of a segment of the live file; empty for any other name.
std::string stampOf(const std::string& name, const std::string& liveName) {
    std::string base = liveName;
    removeFileExtension(base);
    const std::string stamp = name.substr(std::min(base.size() + 1, name.size()), kStampShape.size());
    const auto shapeOf = [](char c) { return StringUtils::IsAsciiDigit(c) ? '0' : c; };
    return std::ranges::equal(stamp, kStampShape, {}, shapeOf) && name == withTimeStamp(liveName, stamp) ? stamp : "";
}

// Deletes the segments that are not from the last `days` days, and returns the others, oldest first.
std::vector<std::string> pruneByAge(const std::string& livePath, int days) {
    std::string folder = livePath;
    std::string liveName;
    if (days <= 0 || !removeLastPathComponent(folder) || !getFilePathBaseName(livePath, liveName)) {
        return {};
    }
    std::set<std::string> recentDates;
    for (int day = 0; day < days; ++day) {
        if (std::string date; getOffSetDate(date, -day)) {
            recentDates.insert(date);
        }
    }

    std::vector<std::string> paths;
    FileUtils::GetFilePathsAtPath(folder, paths, false);
    std::ranges::sort(paths);
    std::vector<std::string> recent;
    for (const std::string& path : paths) {
        std::string name;
        getFilePathBaseName(path, name);
        const std::string date = stampOf(name, liveName).substr(0, kDateLength);
        if (recentDates.contains(date)) {
            recent.push_back(path);
        } else if (!date.empty()) {
            FileUtils::DeleteFileAtPath(path);
        }
    }
    return recent;
}

}  // namespace

// The file is copied and emptied rather than renamed, so that other processes go on appending to the live one.
bool LogTargetDefault::SegmentLogFile() {
    long long size = 0;
    if (!getFileSize(m_filePath, size)) {
        return false;
    }
    if (size < sizeLimitFor(m_logLevel)) {
        return true;
    }

    m_stream.close();
    std::string segment = m_filePath;
    appendTimeStampToFile(segment);
    if (copyContentOfFileToFile(m_filePath, segment)) {
        cleanFile();
    } else {
        FileUtils::DeleteFileAtPath(segment);  // a partial copy would push out a whole segment
    }
    const bool reopened = SetStreamHandle(m_stream);

    if (!userKeepsAllSegments(m_filePath)) {
        removeLogFilesExceptLastN(kKeptSegments);
    }
    return reopened;
}

bool LogTargetDefault::cleanFile() {
    m_stream.close();
    return std::ofstream(m_filePath, std::ios::trunc).is_open();
}

void LogTargetDefault::removeLogFilesExceptLastN(int n) {
    const std::vector<std::string> recent = pruneByAge(m_filePath, n);
    for (size_t index = 0; index + n < recent.size(); ++index) {
        FileUtils::DeleteFileAtPath(recent[index]);
    }
}

void LogTargetDefault::removeLogFilesBeforeNDays(int n) {
    pruneByAge(m_filePath, n);
}

bool LogTargetDefault::renameLogFile() {
    std::string extension;
    std::string path = m_filePath;
    if (!getFileExtension(m_fileName, extension) || !appendTimeStampToFile(path) || fileExistsAtPath(path) ||
        !renamePathToPath(m_filePath, path)) {
        return false;
    }
    m_renamedFilePath = path;
    return true;
}

}  // namespace tavik
