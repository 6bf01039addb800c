// The mounted file systems.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct Volume {
    std::string source;  // a device, a remote share or just a word
    std::string mountPoint;
    std::string type;

    // Judged by the type, because local file systems such as tmpfs have no device either.
    bool isOnNetwork() const;
    // The label, or else the mount point. `labelFolder` holds a link to each labelled device.
    std::string name(const std::string& labelFolder = "/dev/disk/by-label") const;
};

// The volume that holds `canonicalPath`, according to `mountTable`.
std::optional<Volume> volumeOf(const std::string& canonicalPath, const std::string& mountTable = "/proc/self/mounts");

}  // namespace platform
