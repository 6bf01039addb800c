// The operations of ProcessUtils that start something.

#include <cerrno>

#include "platform/desktop.h"
#include "platform/launcher.h"
#include "utils/file_utils.h"
#include "utils/files/bundle_utils.h"
#include "utils/log.h"
#include "utils/process_utils.h"

namespace TavikUtils::ProcessUtils {
namespace {

constexpr const char* kComponent = "ProcessUtils";

platform::Launch Launch(platform::Command command, bool wait, unsigned long& exitStatus, bool front,
                        tavik::AbstractLogger* logger) {
    bool isFolder = false;
    if (!FileUtils::PathExists(command.program, isFolder)) {
        return {.error = ENOENT};
    }
    TAVIK_LOG_TO(logger, Debug, kComponent, "Launch Process at path %s", command.program.c_str());
    for (int i = 0; i < std::ssize(command.arguments); ++i) {
        TAVIK_LOG_TO(logger, Debug, kComponent, "Launch Process With Arg %d : %s", i, command.arguments[i].c_str());
    }
    if (front && isFolder) {
        FileUtils::GetBundleExecutablePath(command.program, command.program);
    }

    TAVIK_LOG_TO(logger, Info, kComponent, "Launch Process With Task ");
    const platform::Launch launch = wait ? platform::runAndWait(command) : platform::runDetached(command);
    if (launch.started() && front) {
        TAVIK_LOG_TO(logger, Info, kComponent, "Launching process .... %d", launch.processId);
    }
    if (launch.exitStatus) {
        exitStatus = *launch.exitStatus;
    }
    return launch;
}

}  // namespace

bool OpenURL(const std::string& url) {
    platform::desktop::openUrl(url);
    return true;
}

bool LaunchProcess(const std::string& path, const std::vector<std::string>& arguments, bool wait,
                   unsigned long& exitStatus, bool front, tavik::AbstractLogger* logger) {
    return Launch({.program = path, .arguments = arguments}, wait, exitStatus, front, logger).started();
}

bool LaunchProcessDeElevated(const std::string& path, const std::vector<std::string>& arguments, bool wait,
                             unsigned long& exitStatus, bool front, tavik::AbstractLogger* logger) {
    TAVIK_LOG_TO(logger, Info, kComponent, "Launching process in de elevated mode %s", path.c_str());
    const platform::Launch launch =
        Launch({.program = path, .arguments = arguments, .asRealUser = true}, wait, exitStatus, front, logger);
    if (launch.error == EPERM) {
        TAVIK_LOG_TO(logger, Warn, kComponent, "Can not change the effective user ID of process.");
    }
    if (!launch.started()) {
        TAVIK_LOG_TO(logger, Error, kComponent, "Launching the Process failed.");
    }
    return launch.started();
}

bool LaunchAppViaOpen(const std::string& application, const std::vector<std::string>& arguments,
                      tavik::AbstractLogger* logger) {
    // The log shows the request in the form it has on every system, though here no tool stands in between.
    std::vector<std::string> request{"-a", application};
    request.insert(request.end(), arguments.begin(), arguments.end());
    TAVIK_LOG_TO(logger, Debug, kComponent, "Launching App using command -  /usr/bin/open ");
    for (const std::string& word : request) {
        TAVIK_LOG_TO(logger, Debug, kComponent, " %s", word.c_str());
    }
    platform::runDetached({.program = application, .arguments = arguments, .searchPath = true});
    return true;
}

}  // namespace TavikUtils::ProcessUtils
