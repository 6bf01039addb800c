// The logging library's own helpers for times, texts, paths and files. None logs, throws or keeps state, and a failure
// leaves the output as it was unless noted.
#pragma once

#include <sys/time.h>

#include <cstdarg>
#include <cstddef>
#include <ctime>
#include <string>

namespace tavik {

// --- Times, all local

void getCurrentTime(timeval& time);
// As strftime; false if that writes nothing.
bool formatLocalTime(std::string& out, std::time_t time, const char* format);
// "2015-03-09", that many times 24 hours from now.
bool getOffSetDate(std::string& out, int days);
// "2015-03-09 14-05-09"
bool getDatetime(std::string& out);

// --- Texts

inline const char* textOrEmpty(const char* text) {
    return text != nullptr ? text : "";
}
// False for null.
bool assignText(std::string& out, const char* text);
// As vsnprintf, on a copy of `args`, with at most size - 2 characters. 0, with nothing written, when `args` is null.
[[gnu::format(printf, 3, 0)]] int getLogMessage(char* buffer, std::size_t size, const char* format, va_list* args);
std::string getStringFromInt(int value);

// --- The user's folders. Linux has no console user, so the process's own stands in.

// The logs folder, Library/Logs in the home folder. Missing levels are created, for the user's eyes only.
bool getTempPath(std::string& out);
bool getUserFolder(std::string& out);
bool getUserFolderPath(std::string& out);

// --- Paths as texts. An extension is given without its dot.

bool appendPath(std::string& path, const std::string& component);
bool removeLastPathComponent(std::string& path);
bool changeFileExtension(std::string& path, const std::string& extension);
bool addFileExtension(std::string& path, const std::string& extension);
bool removeFileExtension(std::string& path);
// Unlike the others, this one also takes a dot in a folder's name for the start of the extension.
bool getFileExtension(const std::string& path, std::string& extension);
// The last component.
bool getFilePathBaseName(const std::string& path, std::string& out);
bool isFileName(const std::string& name);
// "/logs/X.log" becomes "/logs/X <stamp>.log".
std::string withTimeStamp(const std::string& path, const std::string& stamp);
// The same with the current time. Always true.
bool appendTimeStampToFile(std::string& path);

// --- Files

// Anything but a folder counts.
bool fileExistsAtPath(const std::string& path);
bool folderExitsAtPath(const std::string& path);
bool createDirectoryPath(const std::string& path);
bool renamePathToPath(const std::string& from, const std::string& to);
bool getFileSize(const std::string& path, long long& size);
// True only if every byte was read and written. A failure may leave a partial copy.
bool copyContentOfFileToFile(const std::string& from, const std::string& to);

// Always false: a kernel's release is not the product version that callers compare.
bool utilGetCurrentOSVersion(long& major, long& minor, long& bugFix);

}  // namespace tavik
