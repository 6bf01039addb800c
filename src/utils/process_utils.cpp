#include "utils/process_utils.h"

#include <unistd.h>

#include <csignal>
#include <optional>

#include "platform/accounts.h"
#include "platform/processes.h"
#include "utils/file_utils.h"
#include "utils/regular_expression.h"
#include "utils/text_operations.h"

namespace TavikUtils {

bool getProcessNameFromPID(int processId, std::string& path) {
    path = platform::executablePath(processId).value_or("");
    return !path.empty();
}

bool ifProcessNameOfTypeApp(const std::string& name) {
    return name.ends_with(".app");
}

namespace ProcessUtils {
namespace {

using platform::Process;

// No process runs under this id.
constexpr uid_t kNoUser = static_cast<uid_t>(-1);

enum class NameRule { Any, Exact, Loose, Pattern };

std::string FileNameOf(const Process& process) {
    return process.executablePath.substr(process.executablePath.rfind('/') + 1);
}

struct Matcher {
    NameRule rule;
    std::string name;
    std::string pathPrefix;
    std::optional<uid_t> owner;

    bool matches(const Process& process) const {
        return !process.executablePath.empty() && process.executablePath.starts_with(pathPrefix) &&
               (!owner || *owner == process.effectiveUser) && matchesName(process);
    }

    bool matchesName(const Process& process) const {
        switch (rule) {
            case NameRule::Any:
                return true;
            case NameRule::Exact:
                return FileNameOf(process) == name;
            case NameRule::Loose:
                return StringUtils::EqualsIgnoreCase(FileNameOf(process), name) ||
                       (ifProcessNameOfTypeApp(name) && process.executablePath.find(name) != std::string::npos);
            case NameRule::Pattern:
                return StringUtils::MatchRegularExpression(name, FileNameOf(process), false);
        }
        return false;
    }
};

std::optional<uid_t> OwnerNamed(const std::string& userName) {
    if (userName.empty()) {
        return std::nullopt;
    }
    const auto account = platform::accountByName(userName);
    return account ? account->id : kNoUser;
}

// No result if the table cannot be read.
std::optional<std::vector<Process>> Select(const Matcher& matcher) {
    auto table = platform::readProcessTable();
    if (table) {
        std::erase_if(*table, [&](const Process& process) { return !matcher.matches(process); });
    }
    return table;
}

int Count(const std::string& name, const std::string& pathPrefix, bool isPattern, std::optional<uid_t> owner) {
    const auto matches = Select({isPattern ? NameRule::Pattern : NameRule::Loose, name, pathPrefix, owner});
    return matches ? static_cast<int>(matches->size()) : 0;
}

int SendSignal(int signal, const std::string& name, const std::string& pathPrefix, bool pathOnly,
               std::optional<uid_t> owner, std::string* failedName = nullptr) {
    if (pathOnly && pathPrefix.empty()) {
        return 0;
    }
    const auto matches = Select({pathOnly ? NameRule::Any : NameRule::Exact, name, pathPrefix, owner});
    if (!matches) {
        return -1;
    }
    int result = static_cast<int>(matches->size());
    for (const Process& process : *matches) {
        if (kill(process.id, signal) != 0) {
            result = -1;
            if (failedName != nullptr) {
                *failedName = FileNameOf(process);
            }
        }
    }
    return result;
}

// Adds the users of one file from a snapshot of all files in use. True if it has any.
bool AddUsers(const std::map<std::string, std::set<pid_t>>& inUse, const std::string& file, FileUsers& users) {
    std::string canonical;
    FileUtils::getAbsoluteFilePath(file, canonical);
    const auto entry = inUse.find(canonical);
    if (entry == inUse.end()) {
        return false;
    }
    for (const pid_t process : entry->second) {
        if (auto executable = platform::executablePath(process)) {
            users.emplace(file, std::move(*executable));
        }
    }
    return true;
}

}  // namespace

bool GetRunningProcesses(std::vector<ProcessInfo>& processes) {
    processes.clear();
    const auto table = platform::readProcessTable();
    if (!table) {
        return false;
    }
    for (const Process& process : *table) {
        const bool mayBeCut = process.commandName.size() == platform::kLongestCommandName;
        const std::string name =
            mayBeCut && !process.executablePath.empty() ? FileNameOf(process) : process.commandName;
        processes.push_back({process.id, name, name, process.executablePath});
    }
    return true;
}

int GetProcessUserName(std::string& name) {
    const auto account = platform::accountById(getuid());
    name = account ? account->name : "";
    return 0;
}

bool GetPathsOfProcessesUsingFileAtPath(const std::string& path, std::vector<std::string>& processPaths) {
    FileUsers users;
    const bool inUse = AddUsers(platform::filesInUse(), path, users);
    for (auto& [file, executable] : users) {
        processPaths.push_back(std::move(executable));
    }
    return inUse;
}

bool GetPathOfProcessesUsingFilesAtPath(const std::string& path, FileUsers& users, bool stopAtFirst) {
    bool isFolder = false;
    if (!FileUtils::PathExists(path, isFolder)) {
        return false;
    }
    const auto inUse = platform::filesInUse();
    if (!isFolder) {
        return AddUsers(inUse, path, users);
    }

    std::vector<std::string> entries;
    FileUtils::GetFilePathsAtPath(path, entries, true);
    bool anyInUse = false;
    for (const std::string& entry : entries) {
        if (FileUtils::PathExists(entry, isFolder) && !isFolder && AddUsers(inUse, entry, users)) {
            anyInUse = true;
            if (stopAtFirst) {
                break;
            }
        }
    }
    return anyInUse;
}

bool GetListOfProcessesUsingFilesAtPath(const std::string& /*path*/, FileUsers& /*users*/) {
    return true;
}

int GetProcessInstancesCount(const std::string& name, bool isPattern, const std::string& userName) {
    return Count(name, "", isPattern, OwnerNamed(userName));
}

int GetProcessInstancesCountForGivenPath(const std::string& name, const std::string& pathPrefix, bool isPattern,
                                         const std::string& userName) {
    return Count(name, pathPrefix, isPattern, OwnerNamed(userName));
}

int GetUserProcessInstancesCount(const std::string& name, bool isPattern) {
    return Count(name, "", isPattern, getuid());
}

int KillAllProcessInstancesEx(const std::string& name, std::string& failedName, const std::string& pathPrefix,
                              bool pathOnly, const std::string& userName) {
    return SendSignal(SIGKILL, name, pathPrefix, pathOnly, OwnerNamed(userName), &failedName);
}

void KillAllProcessInstances(const std::string& name, const std::string& pathPrefix, bool pathOnly,
                             const std::string& userName) {
    SendSignal(SIGKILL, name, pathPrefix, pathOnly, OwnerNamed(userName));
}

void KillAllUserProcessInstances(const std::string& name, const std::string& pathPrefix, bool pathOnly) {
    SendSignal(SIGKILL, name, pathPrefix, pathOnly, getuid());
}

void QuitAllProcessInstances(const std::string& name, const std::string& pathPrefix, bool pathOnly,
                             const std::string& userName) {
    SendSignal(SIGTERM, name, pathPrefix, pathOnly, OwnerNamed(userName));
}

}  // namespace ProcessUtils
}  // namespace TavikUtils
