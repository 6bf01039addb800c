// The running processes, from /proc. Every answer is a snapshot: a process may have ended by the time it is used.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

inline constexpr std::size_t kLongestCommandName = 15;

struct Process {
    pid_t id = 0;
    uid_t effectiveUser = 0;
    std::string commandName;     // cut at kLongestCommandName
    std::string executablePath;  // empty if it cannot be read
};

// No result if the table cannot be read.
std::optional<std::vector<Process>> readProcessTable();

// No result for a process that has ended or that this user may not inspect.
std::optional<std::string> executablePath(pid_t process);

// Canonical path to the processes that have the file open or mapped, as far as this user may see.
std::map<std::string, std::set<pid_t>> filesInUse();

}  // namespace platform
