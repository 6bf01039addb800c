// Volumes and disk images.
#pragma once

#include <string>

#include "utils/abstract_logger.h"

namespace TavikUtils::FileUtils {

// The volume's label, or its mount point if it has none. The path must be absolute; if it does not exist yet, its
// nearest existing ancestor answers. A failure leaves `volumeName` as it was.
bool GetVolumeNameOfPath(const std::string& path, std::string& volumeName);

// False for a path that does not exist.
bool isPathANetworkDrive(const std::string& path);

// Linux cannot attach these disk images, so both log a failure and report false. `actualMountPoint` is emptied.
bool MountDmgAtPath(const std::string& imagePath, const std::string& mountPoint, std::string& actualMountPoint,
                    bool& mountedNow, tavik::AbstractLogger* logger = nullptr);
bool UnmountDmgAtPath(const std::string& mountPoint, tavik::AbstractLogger* logger = nullptr);

}  // namespace TavikUtils::FileUtils
