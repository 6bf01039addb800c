/*
 * Reads and compares versions of four numbers, with the major number weighing most.
 */
#include "utils/package_version.h"

#include <algorithm>
#include <array>

#include "utils/string_conversions.h"
#include "utils/text_operations.h"

namespace StringUtils {

bool GetPackageVersionFromPackageVersionString(const std::string& text, PackageVersion& version) {
    const std::array fields{&version.major, &version.minor, &version.revision, &version.build};
    const auto pieces = Split(text, ".");
    // "3.2" sets major and minor only, and a fifth number is ignored.
    for (std::size_t i = 0; i < fields.size() && i < pieces.size(); ++i) {
        *fields[i] = NativeStringToInt(pieces[i]);
    }
    return true;
}

int ComparePackageVersion(const PackageVersion& a, const PackageVersion& b) {
    if (a == b) {
        return 0;
    }
    const auto fields = [](const PackageVersion& version) {
        return std::array{version.major, version.minor, version.revision, version.build};
    };
    return std::ranges::lexicographical_compare(fields(a), fields(b)) ? -1 : 1;
}

}  // namespace StringUtils
