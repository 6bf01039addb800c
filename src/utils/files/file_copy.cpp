// The copying operations of FileUtils. Links are copied as links. Every copy is made beside its destination and then
// put in its place, so that a copy that fails leaves the destination as it was, and nothing of itself.

#include <filesystem>

#include "platform/folders.h"
#include "utils/file_utils.h"
#include "utils/files/file_utils_log.h"
#include "utils/files/replacement.h"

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

// A file or a link.
bool PutCopy(const std::string& source, const std::string& destination, bool overwrite) {
    Replacement copy(destination);
    return copy.copyFrom(source) && copy.commit(overwrite);
}

// A folder with everything in it, where nothing stands yet.
bool PutCopyOfFolder(const std::string& source, const std::string& destination) {
    Replacement copy(destination);
    std::error_code error;
    fs::copy(source, copy.path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    return !error && copy.commit(false);
}

// Nothing is lost with an empty folder, the only kind that DeleteFileAtPath removes.
bool ClearFolderInTheWay(const std::string& destination) {
    std::error_code error;
    return !fs::is_directory(fs::symlink_status(destination, error)) || DeleteFileAtPath(destination);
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
            complete = ClearFolderInTheWay(target) && PutCopy(entry.path(), target, true) && complete;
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
        const bool exists = PathExists(source, isFolder);
        if (overwrite && exists && !isFolder && !ClearFolderInTheWay(destination)) {
            FILE_UTILS_LOG(logger, Error, "Unable to delete destination file '%s'.", destination.c_str());
            return false;
        }
        CreateParentOf(destination);
        if (isFolder ? PutCopyOfFolder(source, destination) : PutCopy(source, destination, overwrite)) {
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
