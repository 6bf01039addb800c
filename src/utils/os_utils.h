// Facts about the running system. A failure leaves the out-parameter as it was.
#pragma once

#include <string>

namespace TavikUtils::OSUtils {

struct OSVersion {
    long major = 0;
    long minor = 0;
    long bugFix = 0;

    bool operator==(const OSVersion&) const = default;
};

enum class OSBitness { Bits32 = 32, Bits64 = 64 };

bool GetCurrentOSBitness(OSBitness& bitness);
// The kernel's release.
bool GetCurrentOSVersion(OSVersion& version);
// Reads the first three dotted numbers, skipping empty parts; a missing one is 0. Always true.
bool GetOSVersionFromOSVersionString(const std::string& text, OSVersion& version);
// The running system's name with a version, such as "Linux 6.1.0". Always 0.
int GetCurrentOSName(const OSVersion& version, std::string& name);

}  // namespace TavikUtils::OSUtils
