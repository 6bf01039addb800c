/*
 * Reads the locale variables on each call and cuts every name at its first dot or at sign, so both
 * functions return names of one form.
 */
#include "platform/user_locale.h"

#include <sstream>

#include "platform/settings.h"

namespace platform {
namespace {

std::string bareName(const std::string& locale) {
    return locale.substr(0, locale.find_first_of(".@"));
}

}  // namespace

std::string currentLocale() {
    for (const char* const name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const std::string locale = settings::variable(name); !locale.empty()) {
            return bareName(locale);
        }
    }
    return {};
}

std::vector<std::string> preferredLanguages() {
    std::vector<std::string> languages;
    // LANGUAGE "de::fr" with LANG "en_US.UTF-8" gives "de::fr:en_US", hence de, fr and en_US.
    // Unset variables leave empty entries, which are skipped; repeated names stay.
    std::istringstream list(settings::variable("LANGUAGE") + ":" + currentLocale());
    for (std::string entry; std::getline(list, entry, ':');) {
        if (!entry.empty()) {
            languages.push_back(bareName(entry));
        }
    }
    return languages;
}

}  // namespace platform
