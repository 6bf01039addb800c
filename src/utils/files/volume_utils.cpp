#include "utils/files/volume_utils.h"

#include <filesystem>

#include "platform/volumes.h"
#include "utils/files/file_utils_log.h"
#include "utils/path_utils.h"

namespace TavikUtils::FileUtils {

bool GetVolumeNameOfPath(const std::string& path, std::string& volumeName) {
    if (!path.starts_with('/')) {
        return false;
    }
    std::error_code error;
    std::string ancestor = path;
    std::string canonical = std::filesystem::canonical(ancestor, error);
    while (ancestor != "/" &&
           (error == std::errc::no_such_file_or_directory || error == std::errc::filename_too_long)) {
        GetParentDirectory(ancestor);
        canonical = std::filesystem::canonical(ancestor, error);
    }
    const auto volume = error ? std::nullopt : platform::volumeOf(canonical);
    if (volume) {
        volumeName = volume->name();
    }
    return volume.has_value();
}

bool isPathANetworkDrive(const std::string& path) {
    std::string canonical;
    const auto volume = getAbsoluteFilePath(path, canonical) ? platform::volumeOf(canonical) : std::nullopt;
    return volume && volume->isOnNetwork();
}

bool MountDmgAtPath(const std::string& /*imagePath*/, const std::string& /*mountPoint*/, std::string& actualMountPoint,
                    bool& /*mountedNow*/, tavik::AbstractLogger* logger) {
    FILE_UTILS_LOG(logger, Error, "NOTE Failed to mount the package dmg. checking if already mounted...");
    actualMountPoint.clear();
    FILE_UTILS_LOG(logger, Error, "Error Failed to find the already mounted location ....");
    return false;
}

bool UnmountDmgAtPath(const std::string& /*mountPoint*/, tavik::AbstractLogger* logger) {
    FILE_UTILS_LOG(logger, Error, "Error Failed to unmount");
    return false;
}

}  // namespace TavikUtils::FileUtils
