// The user's languages according to the environment, read afresh each time. The process's own locale is not touched.
// Names come without their encoding and modifier: "de_DE.UTF-8@euro" is "de_DE".
#pragma once

#include <string>
#include <vector>

namespace platform {

// The first of LC_ALL, LC_MESSAGES and LANG that is set; empty if none is.
std::string currentLocale();

// The entries of LANGUAGE, then the current locale.
std::vector<std::string> preferredLanguages();

}  // namespace platform
