// The copying operations of FileUtils. Links are copied as links.

#include <filesystem>

#include "platform/folders.h"
#include "utils/file_utils.h"
#include "utils/files/file_utils_log.h"

namespace TavikUtils::FileUtils {
namespace {

namespace fs = std::filesystem;

// Such a copy would destroy its own source, or feed on its own output without end.
bool IsSameOrBelow(const std::string& destination, const std::string& source) {
    std::error_code error;
    for (fs::path path = fs::weakly_canonical(fs::absolute(destination, error), error);; path = path.parent_path()) {
        if (fs::equivalent(path, source, error)) {
            return true;
        }
        if (!path.has_relative_path()) {
            return false;
        }
    }
}

bool CopyItem(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(destination, error))) {
        return false;
    }
    fs::copy(source, destination, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    return !error;
}

// Goes on after a failure, to copy as much as it can.
bool MergeFolder(const fs::path& source, const fs::path& destination) {
    const auto entries = platform::listFolder(source);
    std::error_code error;
    fs::create_directory(destination, source, error);
    if (!entries || !fs::is_directory(destination, error)) {
        return false;
    }
    bool complete = true;
    for (const auto& entry : *entries) {
        const fs::path target = destination / entry.path().filename();
        if (fs::is_directory(entry.symlink_status(error))) {
            complete = !fs::equivalent(entry, target, error) && MergeFolder(entry, target) && complete;
        } else {
            complete = DeleteFileAtPath(target) && CopyItem(entry, target) && complete;
        }
    }
    return complete;
}

void CreateParentOf(std::string path) {
    GetParentDirectory(path);
    CreateDirectoryAtPath(path);
}

}  // namespace

bool CopyFileFromSourceToDestination(const std::string& source, const std::string& destination, bool overwrite,
                                     tavik::AbstractLogger* logger) {
    if (!IsSameOrBelow(destination, source)) {
        bool isFolder = false;
        if (overwrite && PathExists(source, isFolder) && !isFolder && !DeleteFileAtPath(destination)) {
            FILE_UTILS_LOG(logger, Error, "Unable to delete destination file '%s'.", destination.c_str());
            return false;
        }
        CreateParentOf(destination);
        if (CopyItem(source, destination)) {
            return true;
        }
    }
    FILE_UTILS_LOG(logger, Error, "Error Failed to copy src file '%s' to dst file '%s'.", source.c_str(),
                   destination.c_str());
    return false;
}

bool CopyFileToDirectory(const std::string& source, const std::string& folder, bool overwrite,
                         tavik::AbstractLogger* logger) {
    std::string name;
    GetFileNameFromPath(source, name);
    std::string destination = folder;
    return AppendPath(destination, name) && CopyFileFromSourceToDestination(source, destination, overwrite, logger);
}

bool utilCopySrcFolderToDstFolder(const std::string& source, const std::string& destination) {
    bool isFolder = false;
    if (!PathExists(source, isFolder) || !isFolder || IsSameOrBelow(destination, source)) {
        return false;
    }
    CreateParentOf(destination);
    return MergeFolder(source, destination);
}

}  // namespace TavikUtils::FileUtils
