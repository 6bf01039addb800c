/*
 * Checks what is reported to the analytics service: the parameters of each event and their order,
 * the XML of the analytics records, and the feed types given to kinds of notification. The event
 * test sends through the started module and reads back what the test host received. The other two
 * call the records and the lookup directly and need no module.
 */
#include "context/context_test.h"
#include "notifications/core/vocabulary.h"

namespace RoriZazurOZ {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;
using ::testing::Pair;
using Params = std::vector<std::pair<std::string, std::string>>;

class AnalyticsEvents : public ContextTest {};

TEST_F(AnalyticsEvents, CarryTheSendersParametersThenTheSystemsThenThoseOfTheirCode) {
    // Set before the module starts; the encoding must be cut off, so that de_DE.UTF-8 is reported
    // as de_DE.
    setenv("LANG", "de_DE.UTF-8", 1);
    start();
    const Params homeParams{
        {"Product_ID", "Home"}, {"Product_Version", host::kContainerVersion}, {"Product_Language", "de_DE"}};
    const struct {
        const char* code;
        const char* subCode;
        Params params;
    } cases[] = {
        {"VOSK_HOME_FEED_READ", "NULL_SUB_CODE", homeParams},
        {"VOSK_HOME_QS_ADD_FONT", "", homeParams},
        {"VOSK_HOME_QS_LINK_GVO_SKIP", "", homeParams},
        {"VOSK_UC_REJECT_REQUEST", "NULL_SUB_CODE", {{"Product_ID", "UC"}}},
        {"VOSK_UC_UPDATE_ALL", "NULL_SUB_CODE", {{"VOSK_newsFeed_type", "ProductUpdated"}, {"Product_ID", "UC"}}},
        {"VOSK_UC_ERRORS", "", {{"Product_ID", "UC"}}},
        {"VOSK_LEARN_TUT", "", {}},
    };
    for (const auto& [code, subCode, params] : cases) {
        SCOPED_TRACE(code);
        // The sender's Product_ID must be kept, not replaced: a home event carries two, the
        // sender's in first place and Home after the system's parameters.
        context().m_analyticsManager.sendAnalyticsData({.eventCode = code, .params = {{"Product_ID", "<own>"}}});
        const host::Event event = host.analytics.events.waitFor(code);
        EXPECT_EQ(event.subCode, subCode);
        // Four are the sender's one plus OS, OSVersion and OS_Lang. The assertion ends the test
        // here, since with fewer the iterator below would point past the end.
        ASSERT_GE(event.params.size(), 4);
        const auto ofCode = event.params.begin() + 4;
        EXPECT_THAT(Params(event.params.begin(), ofCode),
                    ElementsAre(Pair("Product_ID", "<own>"), Pair("OS", "Mac"),
                                Pair("OSVersion", MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+")), Pair("OS_Lang", "de_DE")));
        EXPECT_EQ(Params(ofCode, event.params.end()), params);
    }

    // An event without a code is not sent, so the count stays at one for each row.
    context().m_analyticsManager.sendAnalyticsData({});
    EXPECT_EQ(host.analytics.events.count(), std::size(cases));
}

TEST(AnalyticsRecords, LeaveOutOnlyTheirOptionalElements) {
    Analytics::WexEvent event{.userTID = "t"};
    // A null value is refused and an empty one is kept, which leaves a single eventParam in the
    // XML.
    EXPECT_FALSE(event.addEventAttribute("name", nullptr));
    EXPECT_TRUE(event.addEventAttribute("name", ""));
    std::string xml;
    ASSERT_TRUE(event.toXMLString(xml));
    // eventCode was not set and is written all the same, so it is not one of the optional
    // elements.
    EXPECT_THAT(host::Xml(xml).childNames(), ElementsAre("eventCode", "userTID", "eventParamData"));
    EXPECT_THAT(host::Xml(xml).texts("eventParamData/eventParam/@name"), ElementsAre("name"));

    ASSERT_TRUE(Analytics::ClientAppDescriptor{.wexPrefix = "p"}.toXMLString(xml));
    EXPECT_THAT(host::Xml(xml).childNames(), ElementsAre("clientAppName", "clientAppVersion", "wexPrefix"));
}

TEST(FeedTypes, NameTheKindsThatAreReportedOn) {
    // An empty feed type does not mean an unknown kind: the portfolio row is known and has none.
    // Only the return value tells the two apart.
    const struct {
        const char* type;
        const char* subType;
        bool known;
        const char* feedType;
        const char* requestType;
    } cases[] = {
        {types::kFolder, subtypes::kSharingInvite, true, "FolderCollaborationInvite", "QIX_Invites"},
        {types::kLibrary, subtypes::kAcceptOther, true, "DesignLibraryAcceptOther", ""},
        {types::kFonts, "anything", true, "FontRunefoldUpdates", ""},
        {types::kPortfolio, "anything", true, "", ""},
        {types::kEnterpriseFolder, subtypes::kSharingInvite, false, "", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.type);
        // Filled beforehand to show that both outputs are overwritten, with empty texts where
        // there is nothing to report.
        std::string feedType = "stale";
        std::string requestType = "stale";
        EXPECT_EQ(HomeAnalyticsManager::getFeedtypeFromTypeSubtype(feedType, requestType, row.type, row.subType),
                  row.known);
        EXPECT_EQ(feedType, row.feedType);
        EXPECT_EQ(requestType, row.requestType);
    }
}

}  // namespace
}  // namespace RoriZazurOZ
