#include "utils/log.h"

namespace TavikUtils {

bool SetLogger(LogFunction logFunction, tavik::AbstractLogger* logger) {
    tavikUtilsLogMessageFnPtr = logFunction;
    tavikUtilsLogger = logger;
    return true;
}

}  // namespace TavikUtils
