// The user's language as one of the product's locale codes, such as "en_US" or "zh_TW". Any thread may call.
#pragma once

#include <map>
#include <string>

namespace TavikUtils {

// Language tag to locale code. Look-ups are case-sensitive.
const std::map<std::string, std::string>& GetVeltoLanguageConversionTable();

// Tries the tag, its first five characters, those in lower case, and their first two. A miss leaves `locale` alone.
bool Convert1766ToVeltoLanguage(const std::string& languageTag, std::string& locale);

namespace LocalizationUtils {

// The code of the first preferred language that the product knows. If there is none, an empty `locale` becomes
// "en_US" and any other stays. Always true.
bool GetOSLocale(std::string& locale);

}  // namespace LocalizationUtils
}  // namespace TavikUtils
