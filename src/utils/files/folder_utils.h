// Creating, listing, copying and deleting folders. The general contract is in utils/file_utils.h.
#pragma once

#include <string>
#include <vector>

#include "utils/abstract_logger.h"

namespace TavikUtils::FileUtils {

// A lone ".DS_Store" does not count as content. False for a folder that cannot be read.
bool isDirectoryEmpty(const std::string& path);

// Creates the folder and its missing parents; true if it stands afterwards, whoever made it. With `setPermissions`
// each new folder gets mode 0775 regardless of the umask, and its parent's owner.
bool CreateDirectoryAtPath(const std::string& path, bool setPermissions = false);

// Removes a folder or a file. False if there is nothing, or if the folder has entries and `recursive` is not set.
bool DeleteDirectoryAtPath(const std::string& path, bool recursive, tavik::AbstractLogger* logger = nullptr,
                           bool logSuccess = true);

// Appends full paths: with `recursive` of everything below, each folder before its contents; otherwise of the entries
// that are not folders. Links are listed but not followed. Always true.
bool GetFilePathsAtPath(const std::string& folder, std::vector<std::string>& paths, bool recursive);
// The same for the entries that end in `extension`, given with or without its dot. Letter case matters.
bool GetFilePathsWithExtensionAtPath(const std::string& folder, const std::string& extension,
                                     std::vector<std::string>& paths, bool recursive);

// Deletes at every depth, sparing the paths that occur in the text `keepList`.
void DeleteFilesWithExtension(const std::string& folder, const std::string& extension, const std::string& keepList,
                              tavik::AbstractLogger* logger = nullptr);

// Merges the contents of `source` into `destination`, which is created if need be. Files of the same name are replaced,
// each in one step: one whose copy fails stays as it was, and the merge goes on with the others.
bool utilCopySrcFolderToDstFolder(const std::string& source, const std::string& destination);

// Linux has no hidden flag, so both report false.
bool HideDirectoryAtPath(const std::string& path, tavik::AbstractLogger* logger = nullptr);
bool UnHideDirectoryAtPath(const std::string& path, tavik::AbstractLogger* logger = nullptr);

// Asks the desktop to show the folder. False only if there is no such folder.
bool OpenDirectoryAtPath(const std::string& path, tavik::AbstractLogger* logger = nullptr);

}  // namespace TavikUtils::FileUtils
