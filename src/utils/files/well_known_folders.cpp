#include "utils/files/well_known_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

#include "platform/folders.h"
#include "platform/processes.h"
#include "utils/files/folder_utils.h"
#include "utils/path_utils.h"

namespace TavikUtils::FileUtils {
namespace {

using platform::Folder;

constexpr mode_t kPrivateFolderMode = 0700;

struct Location {
    PathType type;
    Folder base;
    const char* suffix = "";
};

constexpr std::array kLocations{
    Location{kPathTypeApplications, Folder::Applications},
    Location{kPathTypeSharedAppSupport, Folder::Library},
    Location{kPathTypeLocalAppSupport, Folder::Library},
    Location{kPathTypeConsoleUserDocuments, Folder::UserDocuments},
    Location{kPathTypeConsoleUserAppSupport, Folder::UserAppSupport},
    Location{kPathTypeSharedUserData, Folder::SharedUserData},
    Location{kPathTypeVeltoAppSupport, Folder::Library, "/Velto"},
    Location{kPathTypeConsoleUserVeltoAppSupport, Folder::UserAppSupport, "/Velto"},
    Location{kPathTypeVeltoSharedUserData, Folder::SharedUserData, "/Velto"},
    Location{kPathTypeTavikAppSupport, Folder::Library, "/Velto/Tavik"},
    Location{kPathTypeConsoleUserTavikAppSupport, Folder::UserAppSupport, "/Velto/Tavik"},
    Location{kPathTypeTavikSharedUserData, Folder::SharedUserData, "/Velto/Tavik"},
    Location{kPathTypePlovikUtilities, Folder::Utilities, "/Velto Plovik/"},
    Location{kPathTypeQuarnAppSupport, Folder::Library, "/Velto/Tavik/Quarn"},
    Location{kPathTypeConsoleUserQuarnAppSupport, Folder::UserAppSupport, "/Velto/Tavik/Quarn"},
    Location{kPathTypeZoltRefs, Folder::Library, "/Velto/VeltoPlovik/ZoltRefs"},
    Location{kPathTypeHLNRefs, Folder::Library, "/Velto/HLNRefs"},
    Location{kPathTypeHessel, Folder::Library, "/Velto/Velto Hessel"},
    Location{kPathTypeZephyraUtilities, Folder::Utilities, "/Velto Zephyra/"},
    Location{kPathTypePreferences, Folder::Preferences},
};

std::optional<std::string> LookUpAndCreate(PathType type) {
    const auto location = std::ranges::find(kLocations, type, &Location::type);
    if (location == kLocations.end()) {
        return std::nullopt;
    }
    const auto base = platform::folderPath(location->base);
    return base && CreateDirectoryAtPath(*base) ? std::optional(*base + location->suffix) : std::nullopt;
}

std::optional<std::string> RunningAppParent() {
    auto path = platform::executablePath(getpid());
    return path && GetParentDirectory(*path) ? path : std::nullopt;
}

std::optional<std::string> UserLogs() {
    auto path = platform::folderPath(Folder::UserHome);
    for (const char* const level : {"/Library", "/Logs"}) {
        if (!path || (mkdir(path->append(level).c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)) {
            return std::nullopt;
        }
    }
    return path;
}

std::optional<std::string> Find(PathType type) {
    switch (type) {
        case kPathTypeTemp:
            return platform::folderPath(Folder::Temp);
        case kPathTypeUserHome:
            return platform::folderPath(Folder::UserHome);
        case kPathTypeRunningApp:
            return platform::executablePath(getpid());
        case kPathTypeRunningAppParent:
            return RunningAppParent();
        case kPathTypeUserLogs:
            return UserLogs();
        default:
            return LookUpAndCreate(type);
    }
}

}  // namespace

bool GetDirectoryPath(PathType type, std::string& path) {
    const auto found = Find(type);
    if (found) {
        path = *found;
    }
    return found.has_value();
}

}  // namespace TavikUtils::FileUtils
