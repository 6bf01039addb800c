// Starting, listing, counting and ending processes, and opening URLs. Nothing throws or keeps state, so any thread may
// call. A process that this user may not inspect is listed, but neither counted nor ended.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "utils/abstract_logger.h"

namespace TavikUtils {

// The path of the process's executable; empty after a failure.
bool getProcessNameFromPID(int processId, std::string& path);
// Whether the name ends in ".app".
bool ifProcessNameOfTypeApp(const std::string& name);

namespace ProcessUtils {

// --- Starting. No shell is involved, and the program's output is discarded.

// Hands the URL to the desktop without waiting. A text that is no URL with a scheme opens nothing. Always true.
bool OpenURL(const std::string& url);

// True if the program started. Only with `wait` is `exitStatus` written. With `front`, `path` may also be an
// application bundle; whether the window comes to the front is up to the desktop.
bool LaunchProcess(const std::string& path, const std::vector<std::string>& arguments, bool wait,
                   unsigned long& exitStatus, bool front, tavik::AbstractLogger* logger = nullptr);
// The same under the real user and group ids, or not at all. This process keeps its own ids throughout.
bool LaunchProcessDeElevated(const std::string& path, const std::vector<std::string>& arguments, bool wait,
                             unsigned long& exitStatus, bool front, tavik::AbstractLogger* logger = nullptr);
// Starts the application of that name on PATH without waiting. Always true.
bool LaunchAppViaOpen(const std::string& application, const std::vector<std::string>& arguments,
                      tavik::AbstractLogger* logger = nullptr);

// --- Listing.

struct ProcessInfo {
    std::int32_t processId = 0;
    std::string processName;
    std::string displayName;
    std::string executablePath;  // empty if it cannot be read
};

// Replaces `processes`. False if the process table cannot be read.
bool GetRunningProcesses(std::vector<ProcessInfo>& processes);

// The real user's account name, empty if unknown. Always 0.
int GetProcessUserName(std::string& name);

// File path to the executable of a process that uses it.
using FileUsers = std::multimap<std::string, std::string>;

// Appends the executables of the processes that have the file open or mapped. True if there is such a process.
bool GetPathsOfProcessesUsingFileAtPath(const std::string& path, std::vector<std::string>& processPaths);
// The same for a file or for all files below a folder. True if any is in use.
bool GetPathOfProcessesUsingFilesAtPath(const std::string& path, FileUsers& users, bool stopAtFirst);
// Adds nothing and is always true; the operation above is the one that looks.
bool GetListOfProcessesUsingFilesAtPath(const std::string& path, FileUsers& users);

// --- Counting and ending. An empty `pathPrefix` or `userName` matches every process, an unknown `userName` none. The
// "User" forms match the real user's processes.

// Compares `name`, a regular expression if `isPattern`, with the executable's file name regardless of letter case. A
// plain name ending in ".app" also matches anywhere in the path.
int GetProcessInstancesCount(const std::string& name, bool isPattern, const std::string& userName);
int GetProcessInstancesCountForGivenPath(const std::string& name, const std::string& pathPrefix, bool isPattern,
                                         const std::string& userName);
int GetUserProcessInstancesCount(const std::string& name, bool isPattern);

// Sends SIGKILL where the executable's file name is exactly `name`. With `pathOnly` the name is not compared, and an
// empty prefix matches nothing. Returns the number of matches, or -1 if the table cannot be read or a signal could not
// be sent; `failedName` then names the process.
int KillAllProcessInstancesEx(const std::string& name, std::string& failedName, const std::string& pathPrefix,
                              bool pathOnly, const std::string& userName);
void KillAllProcessInstances(const std::string& name, const std::string& pathPrefix, bool pathOnly,
                             const std::string& userName);
void KillAllUserProcessInstances(const std::string& name, const std::string& pathPrefix, bool pathOnly);
// The same with SIGTERM.
void QuitAllProcessInstances(const std::string& name, const std::string& pathPrefix, bool pathOnly,
                             const std::string& userName);

}  // namespace ProcessUtils
}  // namespace TavikUtils
