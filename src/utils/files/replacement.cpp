#include "utils/files/replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "platform/file_descriptor.h"
#include "utils/path_utils.h"
#include "utils/string_encodings.h"

namespace TavikUtils::FileUtils {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = DEFFILEMODE;
constexpr std::size_t kCopyPiece = 256 * 1024;

// Of an existing item, or none.
std::optional<mode_t> PermissionsOf(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? std::optional<mode_t>(status.st_mode & ACCESSPERMS) : std::nullopt;
}

// A new file that is complete on the disk once it returns true. Without `exactMode` the umask applies.
bool WriteNewFile(const std::string& path, std::optional<mode_t> exactMode,
                  const std::function<bool(const platform::FileDescriptor&)>& fill) {
    const auto file =
        platform::FileDescriptor::open(path, O_WRONLY | O_CREAT | O_EXCL, exactMode.value_or(kNewFileMode));
    if (!file) {
        return false;
    }
    if (exactMode) {
        fchmod(file.get(), *exactMode);  // undoes the umask, where the file system has modes at all
    }
    return fill(file) && fsync(file.get()) == 0;
}

// Falls back on a check and a rename where the file system cannot refuse to replace.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    std::error_code error;
    return (errno == EINVAL || errno == ENOSYS) && !fs::exists(fs::symlink_status(to, error)) &&
           std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

Replacement::Replacement(const std::string& destination) : m_destination(destination), m_path(destination) {
    GetParentDirectory(m_path);
    AppendPath(m_path, "." + StringUtils::GUIDString());
}

Replacement::~Replacement() {
    if (!m_bCommitted) {
        std::error_code error;
        fs::remove_all(m_path, error);
    }
}

bool Replacement::copyFrom(const std::string& source) const {
    std::error_code error;
    const fs::file_type type = fs::symlink_status(source, error).type();
    if (type == fs::file_type::symlink) {
        fs::copy_symlink(source, m_path, error);
        return !error;
    }
    // Opening anything else, such as a pipe, might wait for ever.
    const auto input = type == fs::file_type::regular ? platform::FileDescriptor::open(source, O_RDONLY | O_NOFOLLOW)
                                                      : platform::FileDescriptor();
    struct stat status {};
    if (!input || fstat(input.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    return WriteNewFile(m_path, status.st_mode & ACCESSPERMS, [&](const platform::FileDescriptor& output) {
        std::vector<char> piece(kCopyPiece);
        for (auto count = input.readSome(piece); count; count = input.readSome(piece)) {
            if (*count == 0) {
                return true;
            }
            if (!output.writeAll({piece.data(), *count})) {
                return false;
            }
        }
        return false;
    });
}

bool Replacement::write(const std::string& content) const {
    return WriteNewFile(m_path, PermissionsOf(m_destination),
                        [&](const platform::FileDescriptor& output) { return output.writeAll(content); });
}

bool Replacement::commit(bool overwrite) {
    m_bCommitted = overwrite ? std::rename(m_path.c_str(), m_destination.c_str()) == 0
                             : RenameWithoutReplacing(m_path, m_destination);
    return m_bCommitted;
}

}  // namespace TavikUtils::FileUtils
