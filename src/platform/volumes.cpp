/*
 * Finds the mounted file system that holds a path by reading the mount table entry by entry. The
 * Volume it returns answers from its own strings: the type tells whether it is remote, and the
 * source is matched against the label links to find a name.
 */
#include "platform/volumes.h"

#include <mntent.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/c_handle.h"
#include "platform/folders.h"

namespace platform {
namespace {

constexpr std::array kNetworkTypes{
    "9p",    "afpfs", "afs",  "ceph", "cifs",  "coda",       "davfs",          "glusterfs", "lustre",
    "ncpfs", "nfs",   "nfs4", "smb3", "smbfs", "fuse.sshfs", "fuse.glusterfs", "fuse.ceph", "fuse.rclone",
};

// Room for a source, a mount point and a type; the options that follow may be cut.
constexpr std::size_t kLongestTableLine = 3 * PATH_MAX;

// A bare prefix is not enough: "/mnt/usb" holds "/mnt/usb/a" but not "/mnt/usb2". The root is a
// case of its own because it already ends in the slash.
bool isWithin(std::string_view path, std::string_view folder) {
    return path.starts_with(folder) && (folder == "/" || path.size() == folder.size() || path[folder.size()] == '/');
}

// A link's name spells blanks and other awkward bytes as "\x20".
std::string unescapeLabel(std::string label) {
    constexpr std::string_view kEscape = "\\x";
    constexpr std::size_t kDigits = 2;
    // The search resumes after the decoded byte, so a backslash that came out of an escape does
    // not start another. "My\x20Disk" becomes "My Disk".
    for (std::size_t at = label.find(kEscape); at != std::string::npos; at = label.find(kEscape, at + 1)) {
        const long byte = std::strtol(label.substr(at + kEscape.size(), kDigits).c_str(), nullptr, 16);
        label.replace(at, kEscape.size() + kDigits, 1, static_cast<char>(byte));
    }
    return label;
}

}  // namespace

bool Volume::isOnNetwork() const {
    return std::ranges::find(kNetworkTypes, type) != kNetworkTypes.end();
}

std::string Volume::name(const std::string& labelFolder) const {
    std::error_code error;
    const auto device = std::filesystem::canonical(source, error);
    // A source that is just a word, such as "tmpfs", would be resolved against the working
    // directory, hence the test for a slash.
    if (const auto links = listFolder(labelFolder); links && !error && source.starts_with('/')) {
        for (const auto& link : *links) {
            // A dangling link resolves to an empty path, which cannot equal a resolved device.
            if (std::filesystem::canonical(link, error) == device) {
                return unescapeLabel(link.path().filename());
            }
        }
    }
    return mountPoint;
}

std::optional<Volume> volumeOf(const std::string& canonicalPath, const std::string& mountTable) {
    const CHandle<FILE, endmntent> table(setmntent(mountTable.c_str(), "r"));
    std::optional<Volume> found;
    mntent entry{};
    std::vector<char> line(kLongestTableLine);
    while (table != nullptr && getmntent_r(table.get(), &entry, line.data(), kLongestTableLine) != nullptr) {
        // The deepest mount point wins, and of two at the same place the later.
        const std::string_view mountPoint = entry.mnt_dir;
        if (isWithin(canonicalPath, mountPoint) && (!found || mountPoint.size() >= found->mountPoint.size())) {
            // The entry's strings lie in the line buffer, which the next read overwrites, so they
            // are copied here.
            found = Volume{entry.mnt_fsname, entry.mnt_dir, entry.mnt_type};
        }
    }
    return found;
}

}  // namespace platform
