#pragma once

#include "utils/log.h"

// A log line of FileUtils, whose operations are spread over several files.
#define FILE_UTILS_LOG(logger, level, ...) TAVIK_LOG_TO(logger, level, "FileUtils", __VA_ARGS__)
