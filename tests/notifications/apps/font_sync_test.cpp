#include <cstdlib>
#include <optional>
#include <ostream>

#include "notifications/apps/apps_test.h"
#include "support/eventually.h"

namespace apps_test {
namespace {

using host::Element;
using ::testing::ElementsAre;
using FontSync = AppsTest;

constexpr int kLogTrace = 10;

Element font(const std::string& status, const std::string& name, const std::vector<Element>& locales = {}) {
    const Element i18n("i18n", {Element("locales", locales)});
    return record("font", {{"id", "f1"}, {"status", status}},
                  {record("properties", {{"familyName", "Family"}, {"fullName", name}}, {i18n})});
}

Element names(const std::string& tag) {
    return record("locale", {{"ianaTag", tag}, {"familyName", "Family"}, {"fullName", "name in " + tag}});
}

host::Notification sync(const std::string& id, const std::vector<Element>& fonts) {
    return {.id = id,
            .type = "FONTS_NOTIFICATIONS",
            .subType = "RUNE_FOLD",
            .payload = Element("fontsInfo", fonts).toString()};
}

TEST_F(FontSync, EveryOutcomeGivesAToastButOnlyAddedFontsEnterTheTimeline) {
    const Element added = font("activated", "Black & White");
    const Element removed = font("deactivated", "Kestrel <Mono>");
    const Element conflict = font("conflict", "Other");
    const struct {
        host::Notification notification;
        std::optional<std::string> html;
        std::string toast;
    } cases[] = {
        {sync("one added", {conflict, added}), R"(The font <a id="0">Black &amp; White</a> was added)",
         "The font Black & White was added"},
        {sync("two added", {added, added}), R"(<a id="0">2 fonts</a> were added)", "2 fonts were added"},
        {sync("one of each", {removed, added}),
         R"(The font <a id="0">Black &amp; White</a> was added and )"
         R"(the font <a id="1">Kestrel &lt;Mono&gt;</a> was removed)",
         "The font Black & White was added and the font Kestrel <Mono> was removed"},
        {sync("several of each", {added, removed, added, removed, removed}),
         R"(<a id="0">2 fonts</a> were added and <a id="1">3 fonts</a> were removed)",
         "2 fonts were added and 3 fonts were removed"},
        {sync("one removed", {removed, conflict}), std::nullopt, "The font Kestrel <Mono> was removed"},
        {sync("conflict", {conflict}), std::nullopt, "A font could not be added due to a conflict"},
    };
    std::vector<host::Notification> batch;
    for (const auto& each : cases) {
        batch.push_back(each.notification);
    }
    openPanel();
    publish(batch);  // arriving together, they are still not merged into one toast

    for (const auto& [notification, html, toast] : cases) {
        if (html) {
            host.view.timeline.waitFor(notification.id);  // they come in one message
        }
    }
    for (const auto& [notification, html, toast] : cases) {
        SCOPED_TRACE(notification.id);
        if (html) {
            EXPECT_EQ(host.view.timeline.waitFor(notification.id).html, *html);
        } else {
            EXPECT_FALSE(host.view.timeline.has(notification.id));
        }
        EXPECT_EQ(toastOf(notification.id).message, toast);
    }
}

struct LanguageCase {
    std::string situation;
    const char* language;
    std::vector<Element> locales;
    std::string name;
};

class FontNames : public AppsTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(FontNames, FollowTheUsersLanguage) {
    setenv("LANG", GetParam().language, 1);
    openPanel();
    publish({sync("n1", {font("activated", "default", GetParam().locales)})});
    EXPECT_EQ(host.view.timeline.waitFor("n1").html, R"(The font <a id="0">)" + GetParam().name + "</a> was added");
    EXPECT_EQ(toastOf("n1").message, "The font " + GetParam().name + " was added");
}

std::vector<LanguageCase> languageCases() {
    return {
        {"ByLanguage", "fr_FR", {names("en"), names("fr"), names("de")}, "name in fr"},
        {"ByLocale", "fr_FR", {names("fr_FR"), names("fr-FR")}, "name in fr_FR"},
        {"TraditionalChinese", "zh_TW", {names("zh-Hant"), names("zh-Hans")}, "name in zh-Hant"},
        {"LastMatchWins", "zh_CN", {names("zh"), names("zh-Hans"), names("zh-Hant")}, "name in zh-Hans"},
        {"IncompleteEntry", "fr_FR", {record("locale", {{"ianaTag", "fr"}, {"fullName", "half"}})}, "default"},
    };
}

void PrintTo(const LanguageCase& each, std::ostream* out) {
    *out << each.situation;
}

INSTANTIATE_TEST_SUITE_P(, FontNames, ::testing::ValuesIn(languageCases()), ::testing::PrintToStringParamName());

TEST_F(FontSync, SkipsAFontWithoutIdOrStatusButNeedsEveryFamilyName) {
    const Element added = font("activated", "Orlin");
    openPanel();
    expectRejected(sync("empty", {}), "failed to get fontsInfo node list.. <fontsInfo");
    expectRejected(sync("unknown", {font("Activated", "Orlin")}), "status is not supported", kLogTrace);
    expectRejected(sync("no family", {added, record("font", {{"id", "f2"}, {"status", "conflict"}})}),
                   "failed to get fonts property familyname from notification.. <font>");

    publish({sync("partial", {record("font", {{"status", "activated"}}), record("font", {{"id", "f2"}}), added})});
    EXPECT_EQ(toastOf("partial").message, "The font Orlin was added");
}

TEST_F(FontSync, ClicksLeadToTheFontsPanel) {
    openPanel();
    publish({sync("added", {font("activated", "Orlin")}), sync("removed", {font("deactivated", "Orlin")})});

    EXPECT_EQ(host.view.click("removed", 0), "Success");
    EXPECT_THAT(tabs(), ElementsAre());
    EXPECT_EQ(host.view.click("added", {}), "Success");
    host.view.messages.waitFor("SwitchTabOnClick");
    EXPECT_THAT(tabs(), ElementsAre("FontsPanel_UI"));
    EXPECT_TRUE(support::eventually([this] { return host.preferences.get("GettingStartedAddFont") == "1"; }));

    expectLeadsTo(toastOf("removed"), "FontsPanel_UI");
    EXPECT_EQ(host.analytics.events.waitForCount(1, "VOSK_HOME_FEED_READ").size(), 1);
    EXPECT_EQ(host.analytics.events.last("VOSK_HOME_FEED_READ").param("VOSK_newsFeed_type"), "FontRunefoldUpdates");
}

}  // namespace
}  // namespace apps_test
