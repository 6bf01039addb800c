// Where things conventionally live on this system.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class Folder {
    Applications,
    Utilities,
    Library,
    Preferences,
    SharedUserData,
    Users,
    Temp,
    UserHome,
    UserDocuments,
    UserAppSupport,
};

// The folder need not exist. The user's folders lie below HOME, or else below the account's home; without either
// there is no result.
std::optional<std::string> folderPath(Folder folder);

// The entries of any folder, in the system's order. No result if it cannot be read to the end.
std::optional<std::vector<std::filesystem::directory_entry>> listFolder(const std::filesystem::path& folder);

}  // namespace platform
