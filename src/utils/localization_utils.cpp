#include "utils/localization_utils.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/user_locale.h"
#include "utils/text_operations.h"

namespace TavikUtils {
namespace {

using LanguageTable = std::map<std::string, std::string>;

constexpr std::size_t kLanguageLength = std::string_view("de").size();
constexpr std::size_t kCodeLength = std::string_view("de_DE").size();

// The codes that also stand for their bare language.
constexpr std::array kMainCodes{"cs_CZ", "da_DK", "de_DE", "el_GR", "en_US", "es_ES", "fi_FI", "fr_FR",
                                "hu_HU", "it_IT", "ja_JP", "ko_KR", "nb_NO", "nl_NL", "pl_PL", "pt_BR",
                                "ro_RO", "ru_RU", "sv_SE", "tr_TR", "uk_UA", "zh_CN"};
constexpr std::array kRegionalCodes{"en_GB", "es_LA", "es_NA", "fr_CA", "zh_TW"};

constexpr std::array kMaghrebLocales{"ar_DZ", "ar_TN", "ar_MA"};

// "de_DE", "de_de" and "de-de".
void AddSpellings(LanguageTable& table, const std::string& locale, const std::string& code) {
    const std::string lower = StringUtils::ToLower(locale);
    table[locale] = table[lower] = table[StringUtils::StringFindAndReplace(lower, "_", "-")] = code;
}

LanguageTable MakeLanguageTable() {
    LanguageTable table{{"zh-Hans", "zh_CN"}, {"zh-Hant", "zh_TW"}};
    for (const char* const code : kMainCodes) {
        AddSpellings(table, code, code);
        table[std::string(code, kLanguageLength)] = code;
    }
    for (const char* const code : kRegionalCodes) {
        AddSpellings(table, code, code);
    }
    AddSpellings(table, "zh_HK", "zh_TW");
    return table;
}

// Arabic and Hebrew users get French or English. The environment names a language with its territory ("ar_MA"), which
// is set aside here.
bool ConvertRightToLeftLanguage(std::string_view preferred, std::string& locale) {
    const std::string language = StringUtils::ToLower(preferred.substr(0, preferred.find('_')));
    if (language == "ar") {
        const std::string current = platform::currentLocale();
        const auto isCurrent = [&](const char* name) { return StringUtils::EqualsIgnoreCase(name, current); };
        locale = std::ranges::any_of(kMaghrebLocales, isCurrent) ? "fr_MA" : "en_AE";
        return true;
    }
    if (language == "he") {
        locale = "en_IL";
        return true;
    }
    return false;
}

}  // namespace

const LanguageTable& GetVeltoLanguageConversionTable() {
    static const LanguageTable* const table = new LanguageTable(MakeLanguageTable());  // used while the process ends
    return *table;
}

bool Convert1766ToVeltoLanguage(const std::string& languageTag, std::string& locale) {
    const LanguageTable& table = GetVeltoLanguageConversionTable();
    const std::string shortened = languageTag.substr(0, kCodeLength);
    const std::string lower = StringUtils::ToLower(shortened);
    for (const std::string& key : {languageTag, shortened, lower, lower.substr(0, kLanguageLength)}) {
        if (const auto entry = table.find(key); entry != table.end()) {
            locale = entry->second;
            return true;
        }
    }
    return false;
}

bool LocalizationUtils::GetOSLocale(std::string& locale) {
    for (const std::string& language : platform::preferredLanguages()) {
        if (ConvertRightToLeftLanguage(language, locale) || Convert1766ToVeltoLanguage(language, locale)) {
            break;
        }
    }
    if (locale.empty()) {
        locale = "en_US";
    }
    return true;
}

}  // namespace TavikUtils
