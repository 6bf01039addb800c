/*
 * Tidies, joins, splits and compares paths as texts. ConvertPathToOSPath brings a path into a
 * plain form with forward slashes; the other functions, except GetRelativePath, treat only the
 * forward slash as a separator. Only getAbsoluteFilePath resolves a path on disk, so it succeeds
 * only for one that exists.
 */
#include "utils/path_utils.h"

#include <libgen.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/accounts.h"
#include "platform/folders.h"
#include "utils/text_operations.h"

namespace TavikUtils::FileUtils {
namespace {

constexpr const char* kAnySeparator = "/\\";

// "~" is this user's home and "~name" another's. One that is unknown stays as it is.
void ExpandTilde(std::string& path) {
    if (!path.starts_with('~')) {
        return;
    }
    // "~/x" gives 1, this user's home; "~guest/x" gives 6, so the name is the five characters
    // after the tilde.
    const std::size_t end = std::min(path.find('/'), path.size());
    std::optional<std::string> home;
    if (end == 1) {
        home = platform::folderPath(platform::Folder::UserHome);
    } else if (const auto account = platform::accountByName(path.substr(1, end - 1))) {
        home = account->home;
    }
    if (home) {
        path.replace(0, end, *home);
    }
}

}  // namespace

bool RemoveSeparatorAtEnd(std::string& path) {
    if (path.empty()) {
        return false;
    }
    path.erase(path.find_last_not_of('/') + 1);
    return true;
}

bool ConvertPathToOSPath(std::string& path) {
    // Slashes come first because the tilde part ends at a forward slash, and the tilde comes
    // before the test for an absolute path because its expansion can make the path absolute.
    std::ranges::replace(path, '\\', '/');
    ExpandTilde(path);

    const bool absolute = path.starts_with('/');
    std::vector<std::string> kept;
    for (const std::string& component : StringUtils::Split(path, "/")) {
        // "/a/./b/../c" becomes "/a/c", and ".." at the root has no effect. A relative path keeps
        // its "..", since what lies above it is not known here.
        if (absolute && component == "..") {
            if (!kept.empty()) {
                kept.pop_back();
            }
        } else if (!component.empty() && component != ".") {
            kept.push_back(component);
        }
    }
    if (absolute) {
        path = "/" + StringUtils::CombineStrings(kept, "/");
    } else if (!path.empty()) {
        path = kept.empty() ? "." : StringUtils::CombineStrings(kept, "/");
    }
    return true;
}

bool getAbsoluteFilePath(const std::string& path, std::string& absolutePath) {
    std::error_code error;
    const std::string resolved = std::filesystem::canonical(path, error);
    absolutePath = error ? path : resolved;
    return !error;
}

bool GetParentDirectory(std::string& path) {
    if (path.empty()) {
        return false;
    }
    // dirname may write into its argument and return a pointer into it, so the result is copied
    // before path is assigned.
    path = std::string(dirname(path.data()));
    return true;
}

bool AppendPath(std::string& path, const std::string& component) {
    if (path.empty() || component.empty()) {
        return false;
    }
    // "/logs" and "/x" join to "/logs/x". The min covers a component of slashes only, where the
    // search gives npos.
    const std::string rest = component.substr(std::min(component.find_first_not_of('/'), component.size()));
    path += path.ends_with('/') ? rest : "/" + rest;
    return true;
}

bool GetFileNameFromPath(const std::string& path, std::string& name) {
    if (const std::size_t separator = path.rfind('/'); separator != std::string::npos) {
        name = path.substr(separator + 1);
    }
    return true;
}

std::string RenameExtension(const std::string& path, const std::string& extension) {
    // If a slash comes last, any dot belongs to a folder: "/a.b/c" has no extension, so the new
    // one is appended.
    const std::size_t last = path.find_last_of("./");
    const bool hasExtension = last != std::string::npos && path[last] == '.';
    return (hasExtension ? path.substr(0, last) : path) + extension;
}

std::string GetRelativePath(const std::string& basePath, const std::string& fullPath) {
    if (fullPath.size() <= basePath.size()) {
        return {};
    }
    std::size_t full = fullPath.find_first_not_of(kAnySeparator);
    // Walks both paths in step, skipping separators and ignoring case. Base "/a/b" is used up
    // against "/A/b/c.txt" with full at the c, so the result is "c.txt".
    for (std::size_t base = basePath.find_first_not_of(kAnySeparator); base != std::string::npos;
         base = basePath.find_first_not_of(kAnySeparator, base + 1)) {
        if (full == std::string::npos || StringUtils::ToLower(basePath[base]) != StringUtils::ToLower(fullPath[full])) {
            return {};
        }
        full = fullPath.find_first_not_of(kAnySeparator, full + 1);
    }
    return full == std::string::npos ? std::string() : fullPath.substr(full);
}

}  // namespace TavikUtils::FileUtils
