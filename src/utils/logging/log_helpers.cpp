#include "utils/logging/log_helpers.h"

#include <array>
#include <cstdio>
#include <fstream>

#include "utils/file_utils.h"

namespace tavik {
namespace {

namespace FileUtils = TavikUtils::FileUtils;

constexpr std::time_t kSecondsPerDay = 86400;

}  // namespace

void getCurrentTime(timeval& time) {
    gettimeofday(&time, nullptr);
}

bool formatLocalTime(std::string& out, std::time_t time, const char* format) {
    std::tm local{};
    std::array<char, 256> text{};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const bool written =
        localtime_r(&time, &local) != nullptr && strftime(text.data(), text.size(), format, &local) > 0;
#pragma GCC diagnostic pop
    return written && assignText(out, text.data());
}

bool getOffSetDate(std::string& out, int days) {
    return formatLocalTime(out, std::time(nullptr) + days * kSecondsPerDay, "%Y-%m-%d");
}

bool getDatetime(std::string& out) {
    return formatLocalTime(out, std::time(nullptr), "%Y-%m-%d %H-%M-%S");
}

bool assignText(std::string& out, const char* text) {
    if (text != nullptr) {
        out = text;
    }
    return text != nullptr;
}

int getLogMessage(char* buffer, std::size_t size, const char* format, va_list* args) {
    if (args == nullptr || size == 0) {
        return 0;
    }
    va_list copy;
    va_copy(copy, *args);
    const int length = std::vsnprintf(buffer, size - 1, format, copy);
    va_end(copy);
    return length;
}

std::string getStringFromInt(int value) {
    return std::to_string(value);
}

bool getTempPath(std::string& out) {
    std::string path;
    if (!FileUtils::GetDirectoryPath(FileUtils::kPathTypeUserLogs, path) || !folderExitsAtPath(path)) {
        return false;
    }
    out = std::move(path);
    return true;
}

bool getUserFolder(std::string& out) {
    return getUserFolderPath(out);
}

bool getUserFolderPath(std::string& out) {
    return FileUtils::GetDirectoryPath(FileUtils::kPathTypeUserHome, out);
}

bool appendPath(std::string& path, const std::string& component) {
    if (path.empty()) {
        path = component;
        return true;
    }
    FileUtils::RemoveSeparatorAtEnd(path);
    path += '/';
    FileUtils::AppendPath(path, component);
    return true;
}

bool removeLastPathComponent(std::string& path) {
    return FileUtils::GetParentDirectory(path);
}

bool changeFileExtension(std::string& path, const std::string& extension) {
    return removeFileExtension(path) && addFileExtension(path, extension);
}

bool addFileExtension(std::string& path, const std::string& extension) {
    if (!FileUtils::RemoveSeparatorAtEnd(path)) {
        return false;
    }
    path += '.' + extension;
    return true;
}

bool removeFileExtension(std::string& path) {
    path = FileUtils::RenameExtension(path, "");
    return true;
}

bool getFileExtension(const std::string& path, std::string& extension) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    extension = path.substr(dot + 1);
    return true;
}

bool getFilePathBaseName(const std::string& path, std::string& out) {
    std::string name = path;
    if (!FileUtils::RemoveSeparatorAtEnd(name)) {
        out = ".";
    } else {
        out = name.empty() ? "/" : name.substr(name.rfind('/') + 1);
    }
    return true;
}

bool isFileName(const std::string& name) {
    return name.find('/') == std::string::npos;
}

std::string withTimeStamp(const std::string& path, const std::string& stamp) {
    std::string stem = path;
    removeFileExtension(stem);
    std::string extension;
    getFileExtension(path.substr(stem.size()), extension);
    return stem + ' ' + stamp + '.' + extension;
}

bool appendTimeStampToFile(std::string& path) {
    std::string stamp;
    getDatetime(stamp);
    path = withTimeStamp(path, stamp);
    return true;
}

bool fileExistsAtPath(const std::string& path) {
    bool isFolder = false;
    return FileUtils::PathExists(path, isFolder) && !isFolder;
}

bool folderExitsAtPath(const std::string& path) {
    bool isFolder = false;
    return FileUtils::PathExists(path, isFolder) && isFolder;
}

bool createDirectoryPath(const std::string& path) {
    return FileUtils::CreateDirectoryAtPath(path);
}

// FileUtils' own would log a failure, perhaps through the very target that holds the lock.
bool renamePathToPath(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool getFileSize(const std::string& path, long long& size) {
    unsigned long long bytes = 0;
    if (!FileUtils::GetFileSize(path, bytes)) {
        return false;
    }
    size = static_cast<long long>(bytes);
    return true;
}

bool copyContentOfFileToFile(const std::string& from, const std::string& to) {
    std::ifstream source(from, std::ios::binary);
    if (!source) {
        return false;
    }
    std::ofstream copy(to, std::ios::binary | std::ios::trunc);
    std::array<char, 4096> block{};
    while (source && copy) {
        source.read(block.data(), block.size());
        copy.write(block.data(), source.gcount());
    }
    copy.close();
    return source.eof() && !source.bad() && !copy.fail();
}

bool utilGetCurrentOSVersion(long& /*major*/, long& /*minor*/, long& /*bugFix*/) {
    return false;
}

}  // namespace tavik
