#include "platform/folders.h"

#include <unistd.h>

#include <string_view>

#include "platform/accounts.h"
#include "platform/settings.h"

namespace platform {
namespace {

// "~" is the user's home.
constexpr std::string_view location(Folder folder) {
    switch (folder) {
        case Folder::Applications:
        case Folder::Utilities:
            return "/opt";
        case Folder::Library:
            return "/usr/local/share";
        case Folder::Preferences:
            return "/etc";
        case Folder::SharedUserData:
            return "/var/tmp";
        case Folder::Users:
            return "/home";
        case Folder::Temp:
            return "/tmp";
        case Folder::UserHome:
            return "~";
        case Folder::UserDocuments:
            return "~/Documents";
        case Folder::UserAppSupport:
            return "~/.local/share";
    }
    return {};
}

std::string homeFolder() {
    if (std::string home = settings::variable("HOME"); !home.empty()) {
        return home;
    }
    const auto account = accountById(getuid());
    return account ? account->home : "";
}

}  // namespace

std::optional<std::string> folderPath(Folder folder) {
    const std::string_view path = location(folder);
    if (!path.starts_with('~')) {
        return std::string(path);
    }
    std::string home = homeFolder();
    return home.empty() ? std::nullopt : std::optional(home.append(path.substr(1)));
}

std::optional<std::vector<std::filesystem::directory_entry>> listFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::directory_entry> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        entries.push_back(*it);
    }
    return error ? std::nullopt : std::optional(std::move(entries));
}

}  // namespace platform
