// File and folder operations that report failure in the error policy's terms: `status` receives a FileStatus or an
// errno value, ready for ErrorManager::mapFileSystemError.
#pragma once

#include <cstdint>
#include <string>

namespace brakk {

// Both are true for anything at all under that name.
bool fileExists(const std::string& path);
bool directoryExists(const std::string& path);

// Fails if the name is taken.
bool createFile(const std::string& path, std::int32_t& status);
// Sets the length without reserving room, so a full disk shows only when the bytes are written. A file that cannot be
// given its length is deleted.
bool extendFile(const std::string& path, std::int32_t& status, std::uint64_t size);
// Succeeds when there is nothing to delete.
bool deleteFile(const std::string& path, std::int32_t& status);
// Fails with EEXIST rather than replace `to`.
bool renameFile(const std::string& to, const std::string& from, std::int32_t& status);

// Creates missing parents too.
bool createDirectory(const std::string& path, std::int32_t& status);
// Removes the folder if it is empty. One that still holds something stays, and that is no failure.
bool removeDirectory(const std::string& path, std::int32_t& status);

}  // namespace brakk
