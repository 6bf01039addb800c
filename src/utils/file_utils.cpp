#include "utils/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "platform/file_descriptor.h"
#include "utils/files/file_utils_log.h"
#include "utils/files/replacement.h"
#include "utils/utf8.h"

namespace TavikUtils::FileUtils {

bool PathExists(const std::string& path) {
    bool isFolder = false;
    return PathExists(path, isFolder);
}

bool PathExists(const std::string& path, bool& isFolder) {
    struct stat status {};
    const bool exists = stat(path.c_str(), &status) == 0;
    isFolder = exists && S_ISDIR(status.st_mode);
    return exists;
}

bool GetFileSize(const std::string& path, unsigned long long& size) {
    struct stat status {};
    const bool known = stat(path.c_str(), &status) == 0;
    size = known ? status.st_size : 0;
    return known;
}

bool SetMode(const std::string& path, int mode) {
    return chmod(path.c_str(), mode) == 0;
}

bool FlushFileBuffers(const std::string& /*path*/) {
    return true;
}

bool CreateFileWithContentAtPath(const std::string& path, const std::string& content) {
    if (path.empty()) {
        return false;
    }
    Replacement replacement(path);
    return replacement.write(content) && replacement.commit(true);
}

bool LoadContentOfFileAtPath(const std::string& path, std::string& content) {
    std::vector<char> bytes;
    if (!LoadContentOfFileAtPath(path, bytes)) {
        return false;
    }
    std::string_view text(bytes.data(), bytes.size());
    if (StringUtils::IsValidUTF8(text)) {
        if (text.starts_with(StringUtils::kUTF8ByteOrderMark)) {
            text.remove_prefix(StringUtils::kUTF8ByteOrderMark.size());
        }
        content = text;
        return true;
    }
    auto converted = StringUtils::UTF16ToUTF8(text);
    if (!converted) {
        return false;
    }
    content = std::move(*converted);
    return true;
}

bool LoadContentOfFileAtPath(const std::string& path, std::vector<char>& bytes) {
    return LoadContentOfFileAtPath(path, SIZE_MAX, bytes);
}

bool LoadContentOfFileAtPath(const std::string& path, std::size_t limit, std::vector<char>& bytes) {
    bytes.clear();
    const auto file = platform::FileDescriptor::open(path, O_RDONLY);
    const auto size = file ? file.size() : std::nullopt;
    if (!size) {
        return false;
    }
    bytes.resize(std::min(*size, limit));
    if (!file.readExactly(bytes)) {
        bytes.clear();
        return false;
    }
    return true;
}

bool DeleteFileAtPath(const std::string& path) {
    return std::remove(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR;
}

bool RenamePathToPath(const std::string& from, const std::string& to, tavik::AbstractLogger* logger) {
    if (std::rename(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    const int error = errno;
    FILE_UTILS_LOG(logger, Error, "Failed to rename Error code (%d:%s) the directory from %s to %s.", error,
                   std::generic_category().message(error).c_str(), from.c_str(), to.c_str());
    return false;
}

}  // namespace TavikUtils::FileUtils
