// Files, and through the includes the rest of FileUtils' everyday operations. Paths are UTF-8 in POSIX form.
//
// Nothing throws or keeps state, so any thread may call. A failure leaves out-parameters as they were unless noted.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "utils/abstract_logger.h"
#include "utils/files/folder_utils.h"
#include "utils/files/well_known_folders.h"
#include "utils/path_utils.h"

namespace TavikUtils::FileUtils {

// Follows links. `isFolder` is always written.
bool PathExists(const std::string& path);
bool PathExists(const std::string& path, bool& isFolder);

// `size` is 0 after a failure.
bool GetFileSize(const std::string& path, unsigned long long& size);
bool SetMode(const std::string& path, int mode);
// Every write here is complete when it returns, so there is nothing to flush. Always true.
bool FlushFileBuffers(const std::string& path);

// Atomic: a reader sees the old file or the new one, whole.
bool CreateFileWithContentAtPath(const std::string& path, const std::string& content);

// Reads a text file in UTF-8 or UTF-16 and gives it as UTF-8.
bool LoadContentOfFileAtPath(const std::string& path, std::string& content);
// Reads a file, or its first `limit` bytes. `bytes` is empty after a failure.
bool LoadContentOfFileAtPath(const std::string& path, std::vector<char>& bytes);
bool LoadContentOfFileAtPath(const std::string& path, std::size_t limit, std::vector<char>& bytes);

// Removes a file, a link or an empty folder. True if there was nothing.
bool DeleteFileAtPath(const std::string& path);

// Copies a file, or a folder with its contents, and creates the destination's parents. Only a file can overwrite, and
// never itself. The copy takes the destination's place in one step, so a failure leaves the destination as it was.
bool CopyFileFromSourceToDestination(const std::string& source, const std::string& destination, bool overwrite,
                                     tavik::AbstractLogger* logger = nullptr);
// The same, keeping the name. False for a source without a "/".
bool CopyFileToDirectory(const std::string& source, const std::string& folder, bool overwrite,
                         tavik::AbstractLogger* logger = nullptr);

bool RenamePathToPath(const std::string& from, const std::string& to, tavik::AbstractLogger* logger = nullptr);

}  // namespace TavikUtils::FileUtils
