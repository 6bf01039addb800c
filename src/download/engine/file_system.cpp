#include "download/engine/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "download/engine/engine_log.h"
#include "download/engine/file_handle.h"
#include "platform/file_descriptor.h"

namespace brakk {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask
constexpr const char* kErrorDomain = "POSIX";

std::int32_t toFileStatus(int error) {
    switch (error) {
        case EPERM:
        case EROFS:
            return kFileNoWritePermission;
        case ENAMETOOLONG:
            return kFileInvalidName;
        case ENOSPC:
        case EDQUOT:
            return kFileNoRoom;
        default:
            return error;
    }
}

std::string describe(int error) {
    return std::generic_category().message(error);
}

bool anythingAt(const std::string& path) {
    struct stat ignored {};
    return lstat(path.c_str(), &ignored) == 0;
}

// Returns 0 or the errno value.
int renameWithoutReplacing(const char* from, const char* to) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // Network file systems lack the flag, but a hard link refuses a taken name just as well.
    if ((errno != EINVAL && errno != ENOSYS) || link(from, to) != 0) {
        return errno;
    }
    unlink(from);
    return 0;
}

}  // namespace

bool fileExists(const std::string& path) {
    const bool exists = anythingAt(path);
    if (!exists) {
        getEngineLogger().trace("File does not exist at %s", path.c_str());
    }
    return exists;
}

bool directoryExists(const std::string& path) {
    const bool exists = anythingAt(path);
    if (!exists) {
        getEngineLogger().trace("Unable to detect directory existence for %s", path.c_str());
    }
    return exists;
}

bool createFile(const std::string& path, std::int32_t& status) {
    if (!platform::FileDescriptor::open(path, O_WRONLY | O_CREAT | O_EXCL, kNewFileMode)) {
        const int error = errno;
        getEngineLogger().error("", "Error creating local file. Error code: %d - message: %s", error,
                                describe(error).c_str());
        status = toFileStatus(error);
        return false;
    }
    return true;
}

bool extendFile(const std::string& path, std::int32_t& status, std::uint64_t size) {
    FileHandle file;
    if (file.open(path) && file.setLength(size)) {
        return true;
    }
    deleteFile(path, status);
    status = file.getLastError().statusCode;
    return false;
}

bool deleteFile(const std::string& path, std::int32_t& status) {
    auto& log = getEngineLogger();
    if (path.empty()) {
        log.warn("", "deleteFile : invalid filePath to delete");
        status = kFileInvalidName;
        return false;
    }
    log.trace("deleteFile : going to delete filePath - %s", path.c_str());
    if (!anythingAt(path)) {
        log.trace("File does not exist!");
        return true;
    }
    if (std::remove(path.c_str()) != 0) {
        const int error = errno;
        log.error("", "Failed to delete %s: %s", path.c_str(), describe(error).c_str());
        status = toFileStatus(error);
        return false;
    }
    return true;
}

bool renameFile(const std::string& to, const std::string& from, std::int32_t& status) {
    if (to.empty() || from.empty()) {
        getEngineLogger().warn("", "invalid params for renameFile");
        status = kFileInvalidName;
        return false;
    }
    if (const int error = renameWithoutReplacing(from.c_str(), to.c_str()); error != 0) {
        getEngineLogger().error("", "Failed to rename the file from %s to %s. Error is %d and error domain is %s",
                                from.c_str(), to.c_str(), error, kErrorDomain);
        status = toFileStatus(error);
        return false;
    }
    return true;
}

bool createDirectory(const std::string& path, std::int32_t& status) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        status = toFileStatus(error.value());
    }
    return !error;
}

bool removeDirectory(const std::string& path, std::int32_t& status) {
    if (rmdir(path.c_str()) == 0 || errno == ENOTEMPTY) {
        return true;
    }
    const int error = errno;
    getEngineLogger().error("", "Failed to remove the directory %s. Error is %d and error domain is %s: %s",
                            path.c_str(), error, kErrorDomain, describe(error).c_str());
    status = toFileStatus(error);
    return false;
}

}  // namespace brakk
