// What application bundles and libraries say about themselves. A failure leaves the out-parameter as it was.
#pragma once

#include <string>

#include "utils/abstract_logger.h"
#include "utils/package_version.h"

namespace TavikUtils::FileUtils {

// The file in Contents/MacOS that the bundle's Contents/Info.plist names. False if there is no such file.
bool GetBundleExecutablePath(const std::string& bundlePath, std::string& executablePath);

// The "CFBundleVersion" of the property list embedded in a 32-bit Mach-O library. The file is not trusted: a size or
// an offset that points outside it means that there is no version.
bool GetDynamicLibraryVersion(const std::string& libraryPath, StringUtils::PackageVersion& version,
                              tavik::AbstractLogger* logger = nullptr);

}  // namespace TavikUtils::FileUtils
