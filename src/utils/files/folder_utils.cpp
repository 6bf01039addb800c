#include "utils/files/folder_utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <tuple>

#include "platform/desktop.h"
#include "platform/folders.h"
#include "utils/file_utils.h"
#include "utils/files/file_utils_log.h"

namespace TavikUtils::FileUtils {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kFolderMode = 0775;

bool IsFolder(const std::string& path) {
    bool isFolder = false;
    return PathExists(path, isFolder) && isFolder;
}

bool RequireFolder(const std::string& path, tavik::AbstractLogger* logger) {
    if (!IsFolder(path)) {
        FILE_UTILS_LOG(logger, Warn, "Directory to open not present at location '%s'", path.c_str());
        return false;
    }
    return true;
}

bool TakePermissionsFromParent(const std::string& path, const std::string& parent) {
    if (chmod(path.c_str(), kFolderMode) != 0) {
        return false;
    }
    if (struct stat status{}; lstat(parent.c_str(), &status) == 0 && !S_ISLNK(status.st_mode)) {
        // Only a privileged process may give a folder away; for any other it stays its own.
        std::ignore = lchown(path.c_str(), status.st_uid, status.st_gid);
    }
    return true;
}

}  // namespace

bool isDirectoryEmpty(const std::string& path) {
    const auto entries = platform::listFolder(path);
    return entries && (entries->empty() || (entries->size() == 1 && entries->front().path().filename() == ".DS_Store"));
}

bool CreateDirectoryAtPath(const std::string& path, bool setPermissions) {
    if (bool isFolder = false; PathExists(path, isFolder)) {
        return isFolder;
    }
    std::string parent = path;
    if (!GetParentDirectory(parent) || parent == path || !CreateDirectoryAtPath(parent, setPermissions)) {
        return false;
    }
    if (mkdir(path.c_str(), kFolderMode) != 0) {
        return IsFolder(path);  // someone else may just have made it
    }
    if (setPermissions && !TakePermissionsFromParent(path, parent)) {
        rmdir(path.c_str());
        return false;
    }
    return true;
}

bool DeleteDirectoryAtPath(const std::string& path, bool recursive, tavik::AbstractLogger* logger, bool logSuccess) {
    if (path.empty()) {
        return false;
    }
    if (!recursive) {
        if (const auto entries = platform::listFolder(path); entries && !entries->empty()) {
            return false;
        }
    }
    std::error_code error;
    if (fs::remove_all(path, error) == 0 && !error) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    }
    if (error) {
        FILE_UTILS_LOG(logger, Warn, "Failed to remove file. Error: %s", error.message().c_str());
        return false;
    }
    if (logSuccess) {
        FILE_UTILS_LOG(logger, Info, "Successfully deleted directory from path: %s. Recursive: %d", path.c_str(),
                       recursive ? 1 : 0);
    }
    return true;
}

bool GetFilePathsAtPath(const std::string& folder, std::vector<std::string>& paths, bool recursive) {
    const auto entries = platform::listFolder(folder);
    if (!entries) {
        return true;
    }
    for (const auto& entry : *entries) {
        std::error_code error;
        if (!fs::is_directory(entry.symlink_status(error))) {
            paths.push_back(entry.path());
        } else if (recursive) {
            paths.push_back(entry.path());
            GetFilePathsAtPath(entry.path(), paths, recursive);
        }
    }
    return true;
}

bool GetFilePathsWithExtensionAtPath(const std::string& folder, const std::string& extension,
                                     std::vector<std::string>& paths, bool recursive) {
    const std::string suffix = extension.starts_with('.') ? extension : "." + extension;
    const std::size_t prefixLength = folder.size() + (folder.ends_with('/') ? 0 : 1);
    std::vector<std::string> candidates;
    GetFilePathsAtPath(folder, candidates, recursive);
    for (std::string& path : candidates) {
        if (path.size() > prefixLength + suffix.size() && path.ends_with(suffix)) {
            paths.push_back(std::move(path));
        }
    }
    return true;
}

void DeleteFilesWithExtension(const std::string& folder, const std::string& extension, const std::string& keepList,
                              tavik::AbstractLogger* logger) {
    std::vector<std::string> paths;
    GetFilePathsWithExtensionAtPath(folder, extension, paths, true);
    for (const std::string& path : paths) {
        if (keepList.find(path) != std::string::npos) {
            FILE_UTILS_LOG(logger, Info, "Excluding File from delete : %s", path.c_str());
        } else if (DeleteFileAtPath(path)) {
            FILE_UTILS_LOG(logger, Info, "Deleted File : %s", path.c_str());
        } else {
            FILE_UTILS_LOG(logger, Info, "Failed to delete File : %s", path.c_str());
        }
    }
}

bool HideDirectoryAtPath(const std::string& path, tavik::AbstractLogger* logger) {
    RequireFolder(path, logger);
    return false;
}

bool UnHideDirectoryAtPath(const std::string& path, tavik::AbstractLogger* logger) {
    return HideDirectoryAtPath(path, logger);
}

bool OpenDirectoryAtPath(const std::string& path, tavik::AbstractLogger* logger) {
    if (!RequireFolder(path, logger)) {
        return false;
    }
    platform::desktop::openPath(path);
    return true;
}

}  // namespace TavikUtils::FileUtils
