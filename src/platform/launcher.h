// Starts programs by argument vector; no shell is ever involved.
//
// A program gets the host's environment, default signal handling, /dev/null as its three standard streams and none of
// the host's other descriptors. Any thread may call, and nothing is left behind: no thread and no zombie.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Command {
    std::string program;
    std::vector<std::string> arguments;
    // Look for a program without a "/" on PATH rather than in the current folder.
    bool searchPath = false;
    // Run with the real user and group ids in place of the effective ones, or not at all.
    bool asRealUser = false;
};

struct Launch {
    int error = 0;  // why the program did not start, as an errno value
    pid_t processId = 0;
    // Only from runAndWait, and unknown if the host reaps children itself. Death by signal N reads as 128 + N.
    std::optional<int> exitStatus;

    bool started() const { return error == 0; }
};

Launch runAndWait(const Command& command);

// Returns as soon as the program runs. It is no child of this process and outlives it.
Launch runDetached(const Command& command);

}  // namespace platform
