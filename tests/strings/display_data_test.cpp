/*
 * Tests how the display texts are fetched through the host's LocalizeData message: one batch
 * request first, then a request of its own for a text that the batch answer left out. The module
 * tests set the host's answers before start(), since the requests go out during it, and read the
 * outcome with localized(). The placeholder test needs no module.
 */
#include "strings/display_data.h"

#include "strings/catalogue.h"
#include "support/linked_panel_test.h"

namespace RoriZazurOZ {
namespace {

using host::Element;
using ::testing::ElementsAre;

constexpr const char* kKeysPath = "localizeData/data";

std::string keyOf(DisplayText text) {
    return std::string(displayCatalogue()[static_cast<size_t>(text)].fullKey);
}

class DisplayTexts : public support::LinkedPanelTest {};

TEST_F(DisplayTexts, ComeInOneBatchAndThenOneByOne) {
    host.localisation.setText("$$$/VeziVavov/TAB_DISPLAY_NAME", "Zuhause & <mehr>");
    start();

    const auto requests = host.messages.all("LocalizeData");
    // One batch of 172 keys and 37 single requests make 38.
    ASSERT_EQ(requests.size(), 38);
    EXPECT_THAT(requests[0].xml().childNames(), ElementsAre("appletID", "appletVersion", "path", "localizeData"));
    EXPECT_EQ(requests[0].text("path"), "/opt/zephyra/home/Resources/Dictionary");
    EXPECT_EQ(requests[0].texts(kKeysPath).size(), 172);
    EXPECT_THAT(requests.back().texts(kKeysPath), ElementsAre("$$$/VeziVavov/ReadLessText=- Show Less"));

    EXPECT_EQ(localized(DisplayText::TabDisplayName), "Zuhause & <mehr>");
    EXPECT_EQ(localized(DisplayText::GuideTitle), "Get Started With<br/>Zephyra");
    EXPECT_EQ(localized(DisplayText::ReadLessText), "- Show Less");
    // The second argument comes first in the sentence, so filling in order of appearance would
    // fail here.
    EXPECT_EQ(localized(DisplayText::TrayAddOnErrorAppConflicting, {"Brush", "Paint"}),
              "Please close Paint to install Brush");
}

TEST_F(DisplayTexts, StayEmptyWithoutAService) {
    host.setReply("LocalizeData", "");
    start();

    // An empty reply answers nothing, so the batch is followed by one request for each text.
    EXPECT_EQ(host.messages.count("LocalizeData"), 1 + kDisplayTextCount);
    for (const CatalogueEntry& entry : displayCatalogue()) {
        EXPECT_EQ(localized(entry.text), "") << entry.fullKey;
    }
}

TEST_F(DisplayTexts, AreAskedForAloneOnlyWhereTheBatchAnswerHasAGap) {
    host.setHook("LocalizeData", [](const host::Message& request) {
        const auto answer = [](DisplayText text, const char* translation) {
            return Element("data", translation).with("toLocalize", keyOf(text));
        };
        // A single key marks a follow-up request. Its answer names no key and holds one element
        // too many; the first one counts.
        if (request.texts(kKeysPath).size() == 1) {
            return Element("localizedData", {Element("data", "alone"), Element("data", "surplus")}).toString();
        }
        // GoBack comes twice and the later answer wins. Accepted is answered with an empty text,
        // which is no gap: were it asked for alone, it would read "alone".
        const Element answers("localizedData", {answer(DisplayText::GoBack, "first"), answer(DisplayText::Accepted, ""),
                                                answer(DisplayText::GoBack, "second")});
        return Element("reply", {answers}).toString();
    });
    start();

    EXPECT_EQ(localized(DisplayText::GoBack), "second");
    EXPECT_EQ(localized(DisplayText::Accepted), "");
    EXPECT_EQ(localized(DisplayText::UpToDate), "alone");
}

TEST(Placeholders, OnlyTheFirstOccurrenceIsFilled) {
    const struct {
        std::string text;
        const char* placeholder;
        bool result;
        const char* filled;
    } cases[] = {
        {"{0} and {0}", "{0}", true, "x and {0}"},
        {"{0} only", "{1}", false, "{0} only"},
        {"{0}", "", true, "{0}"},
    };
    // Each case is copied, since the call changes text in place.
    for (auto [text, placeholder, result, filled] : cases) {
        EXPECT_EQ(getModifiedLocString(text, placeholder, "x"), result) << filled;
        EXPECT_EQ(text, filled);
    }
}

}  // namespace
}  // namespace RoriZazurOZ
