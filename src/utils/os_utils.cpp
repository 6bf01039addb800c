/*
 * Answers questions about the system from the running kernel's description, and turns a dotted
 * release text into three numbers. When the kernel cannot be read, the bitness and version queries
 * fail, while the name query falls back to a fixed name.
 */
#include "utils/os_utils.h"

#include <cstdlib>

#include "platform/kernel.h"
#include "utils/string_conversions.h"
#include "utils/text_operations.h"

namespace TavikUtils::OSUtils {
namespace {

// What this build runs on, should the system not say.
constexpr const char* kFallbackSystemName = "Linux";

}  // namespace

bool GetCurrentOSBitness(OSBitness& bitness) {
    const auto kernel = platform::runningKernel();
    if (!kernel) {
        return false;
    }
    bitness = kernel->is32Bit() ? OSBitness::Bits32 : OSBitness::Bits64;
    return true;
}

bool GetCurrentOSVersion(OSVersion& version) {
    const auto kernel = platform::runningKernel();
    return kernel && GetOSVersionFromOSVersionString(kernel->release, version);
}

bool GetOSVersionFromOSVersionString(const std::string& text, OSVersion& version) {
    auto parts = StringUtils::Split(text, ".");
    std::erase(parts, "");
    // strtol stops at the first character that does not belong to the number and gives 0 if there
    // is no number: "6.1.0-13-amd64" splits into "6", "1" and "0-13-amd64" and yields 6, 1 and 0.
    const auto number = [&](std::size_t index) {
        return index < parts.size() ? std::strtol(parts[index].c_str(), nullptr, 10) : 0;
    };
    version = {number(0), number(1), number(2)};
    return true;
}

int GetCurrentOSName(const OSVersion& version, std::string& name) {
    const auto kernel = platform::runningKernel();
    const std::string system = kernel ? kernel->name : kFallbackSystemName;
    name = StringUtils::StdStringFromStringWithFormat("%s %ld.%ld.%ld", system.c_str(), version.major, version.minor,
                                                      version.bugFix);
    return 0;
}

}  // namespace TavikUtils::OSUtils
