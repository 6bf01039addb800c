#include <set>

#include <gtest/gtest.h>

#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "utils/localization_utils.h"
#include "utils/os_utils.h"

namespace TavikUtils {
namespace {

using OSUtils::OSVersion;

TEST(OSFacts, VersionTexts) {
    const std::vector<std::pair<std::string, OSVersion>> cases{
        {"10.9.5.2", {10, 9, 5}}, {"6.1.0-18-amd64", {6, 1, 0}}, {".10..9", {10, 9, 0}}, {"10.x.3", {10, 0, 3}},
        {"", {0, 0, 0}},
    };
    for (const auto& [text, expected] : cases) {
        OSVersion version{7, 7, 7};
        OSUtils::GetOSVersionFromOSVersionString(text, version);
        EXPECT_EQ(version, expected) << text;
    }
}

TEST(OSFacts, TheRunningSystem) {
    OSVersion expected;
    OSUtils::GetOSVersionFromOSVersionString(support::readFile("/proc/sys/kernel/osrelease"), expected);
    OSVersion version;
    EXPECT_TRUE(OSUtils::GetCurrentOSVersion(version));
    EXPECT_EQ(version, expected);

    OSUtils::OSBitness bitness{};
    EXPECT_TRUE(OSUtils::GetCurrentOSBitness(bitness));
    EXPECT_GE(static_cast<std::size_t>(bitness), 8 * sizeof(void*));

    // The kernel's own name for the system, with the line end that the file adds.
    std::string system = support::readFile("/proc/sys/kernel/ostype");
    system.pop_back();
    std::string name;
    EXPECT_EQ(OSUtils::GetCurrentOSName({10, 9, 5}, name), 0);
    EXPECT_EQ(name, system + " 10.9.5");
}

TEST(Locale, LanguageTags) {
    std::set<std::string> codes;
    for (const auto& [tag, code] : GetVeltoLanguageConversionTable()) {
        codes.insert(code);
    }
    EXPECT_EQ(GetVeltoLanguageConversionTable().size(), 108U);
    EXPECT_EQ(codes.size(), 27U);

    const std::vector<std::pair<std::string, std::string>> cases{
        {"EN", "en_US"},    {"en-GB", "en_GB"},  {"fr_CA_x", "fr_CA"}, {"zh-Hant", "zh_TW"}, {"zh-Hant-TW", "zh_CN"},
        {"zh-HK", "zh_TW"}, {"es-419", "es_ES"}, {"pt-PT", "pt_BR"},   {"xx", "untouched"},  {"", "untouched"},
    };
    for (const auto& [tag, expected] : cases) {
        std::string locale = "untouched";
        EXPECT_EQ(Convert1766ToVeltoLanguage(tag, locale), expected != "untouched") << tag;
        EXPECT_EQ(locale, expected) << tag;
    }
}

TEST(Locale, ComesFromTheEnvironment) {
    struct Case {
        std::string language, all, messages, lang, expected;
    };
    const std::vector<Case> cases{
        {.expected = "en_US"},
        {.lang = "C.UTF-8", .expected = "en_US"},
        {.lang = "zh_TW.UTF-8", .expected = "zh_TW"},
        {.messages = "de_AT@euro", .lang = "fr_FR", .expected = "de_DE"},
        {.all = "ja_JP", .messages = "de_DE", .expected = "ja_JP"},
        {.language = "xx::ar-SA:fr_CA:de", .all = "ja_JP", .expected = "fr_CA"},
        {.language = "xx", .lang = "sv_SE", .expected = "sv_SE"},
        {.lang = "ar_MA.UTF-8", .expected = "fr_MA"},
        {.lang = "ar_SA.UTF-8", .expected = "en_AE"},
        {.language = "AR:de", .lang = "ar_tn@x", .expected = "fr_MA"},
        {.language = "ar:de", .lang = "en_US", .expected = "en_AE"},
        {.lang = "he_IL.UTF-8", .expected = "en_IL"},
    };
    for (const Case& row : cases) {
        const support::ScopedEnv language("LANGUAGE", row.language);
        const support::ScopedEnv all("LC_ALL", row.all);
        const support::ScopedEnv messages("LC_MESSAGES", row.messages);
        const support::ScopedEnv lang("LANG", row.lang);
        std::string locale;
        LocalizationUtils::GetOSLocale(locale);
        EXPECT_EQ(locale, row.expected) << "row " << &row - cases.data();
    }
}

}  // namespace
}  // namespace TavikUtils
