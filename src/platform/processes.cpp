#include "platform/processes.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/folders.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// What the kernel appends to the path of a file that was removed or replaced while in use.
constexpr std::string_view kDeletedMark = " (deleted)";

fs::path procFolder(pid_t process) {
    return "/proc/" + std::to_string(process);
}

std::vector<fs::directory_entry> entriesOf(const fs::path& folder) {
    return listFolder(folder).value_or(std::vector<fs::directory_entry>());
}

std::vector<pid_t> processIds() {
    std::vector<pid_t> ids;
    for (const auto& entry : entriesOf("/proc")) {
        const std::string name = entry.path().filename();
        pid_t id = 0;
        if (std::from_chars(name.data(), name.data() + name.size(), id).ec == std::errc()) {
            ids.push_back(id);
        }
    }
    return ids;
}

std::optional<uid_t> effectiveUser(pid_t process) {
    std::ifstream status(procFolder(process) / "status");
    std::string line;
    std::getline(status, line);  // the name, which the process chooses itself
    for (std::string word; status >> word;) {
        uid_t real = 0;
        uid_t effective = 0;
        if (word == "Uid:" && status >> real >> effective) {
            return effective;
        }
    }
    return std::nullopt;
}

std::string commandName(pid_t process) {
    std::string name;
    std::ifstream file(procFolder(process) / "comm");
    std::getline(file, name);
    return name;
}

std::vector<std::string> filesUsedBy(pid_t process) {
    std::vector<std::string> files;
    for (const auto& descriptor : entriesOf(procFolder(process) / "fd")) {
        std::error_code error;
        // The link's permissions are the descriptor's access mode; one without any only watches the path.
        if (descriptor.symlink_status(error).permissions() != fs::perms::none) {
            files.push_back(fs::read_symlink(descriptor, error));
        }
    }
    std::ifstream mappings(procFolder(process) / "maps");
    for (std::string line; std::getline(mappings, line);) {
        if (const std::size_t path = line.find('/'); path != std::string::npos) {
            files.push_back(line.substr(path));
        }
    }
    return files;
}

}  // namespace

std::optional<std::vector<Process>> readProcessTable() {
    std::vector<Process> table;
    for (const pid_t id : processIds()) {
        if (const auto user = effectiveUser(id)) {
            table.push_back({id, *user, commandName(id), executablePath(id).value_or("")});
        }
    }
    // A readable table holds at least this process.
    return table.empty() ? std::nullopt : std::optional(std::move(table));
}

std::optional<std::string> executablePath(pid_t process) {
    std::error_code error;
    std::string path = fs::read_symlink(procFolder(process) / "exe", error);
    if (error) {
        return std::nullopt;
    }
    if (path.ends_with(kDeletedMark) && !fs::exists(path, error)) {
        path.resize(path.size() - kDeletedMark.size());
    }
    return path;
}

std::map<std::string, std::set<pid_t>> filesInUse() {
    std::map<std::string, std::set<pid_t>> users;
    for (const pid_t id : processIds()) {
        for (const std::string& file : filesUsedBy(id)) {
            if (file.starts_with('/')) {
                users[file].insert(id);
            }
        }
    }
    return users;
}

}  // namespace platform
