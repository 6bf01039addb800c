#pragma once

#include <cstdint>
#include <string>

namespace StringUtils {

struct PackageVersion {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t revision = 0;
    std::int32_t build = 0;

    bool operator==(const PackageVersion&) const = default;
};

// Reads up to four dotted numbers; a field that the text does not reach keeps its value. Always true.
bool GetPackageVersionFromPackageVersionString(const std::string& text, PackageVersion& version);

// -1, 0 or 1.
int ComparePackageVersion(const PackageVersion& a, const PackageVersion& b);

}  // namespace StringUtils
