// Paths as texts. Only getAbsoluteFilePath looks at the disk.
#pragma once

#include <string>

namespace TavikUtils::FileUtils {

// Drops every trailing "/", even if nothing remains. False for an empty path.
bool RemoveSeparatorAtEnd(std::string& path);

// Turns backslashes into "/", expands a leading "~" and drops redundant components. ".." is resolved only in an
// absolute path. Always true.
bool ConvertPathToOSPath(std::string& path);

// Resolves links, "." and "..". If the item does not exist: false, and `absolutePath` is a copy of `path`.
bool getAbsoluteFilePath(const std::string& path, std::string& absolutePath);

// Replaces the path by its dirname. False for an empty path.
bool GetParentDirectory(std::string& path);

// Joins with one "/". False, with nothing changed, if either text is empty.
bool AppendPath(std::string& path, const std::string& component);

// The text after the last "/". A path without one leaves `name` as it was. Always true.
bool GetFileNameFromPath(const std::string& path, std::string& name);

// Replaces the extension of the last component, or adds one. `extension` includes its dot.
std::string RenameExtension(const std::string& path, const std::string& extension);

// What follows `basePath` in `fullPath`, ignoring separators and letter case; empty if it does not begin so.
std::string GetRelativePath(const std::string& basePath, const std::string& fullPath);

}  // namespace TavikUtils::FileUtils
