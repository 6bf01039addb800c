// The library's own log, "DLM.log". It does not go through the host.
#pragma once

#include <string>

#include "utils/abstract_logger.h"

namespace brakk {

// Opens the log on first use. Any thread may call it; the result is good until `shutdownEngineLogger`.
tavik::AbstractLogger& getEngineLogger();
// Only while no download runs. A later line opens the log again.
void shutdownEngineLogger();

std::string userHomeFolder();
// Linux has no console user, so this is the home folder of the process's user.
std::string consoleUserHomeFolder();

}  // namespace brakk
