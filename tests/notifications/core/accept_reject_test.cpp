#include <cstdlib>

#include "support/panel_test.h"
#include "support/samples.h"

namespace {

using host::WebService;
using testing::ElementsAre;

const std::string kBearer = std::string("Bearer ") + host::kAccessToken;

class Answering : public support::PanelTest {
protected:
    // Puts an invitation into the view whose accept request goes to `url`.
    void invite(const std::string& id, const std::string& url, const char* type = RoriZazurOZ::types::kFolder) {
        host::Notification invitation = samples::invitation(
            id, 0,
            R"({"method": "POST", "url": ")" + url + R"(", "headers": {"X-Key": "k", "Authorization": "stale"}})");
        invitation.type = type;
        host.engine.publish(invitation);
        host.settle();
    }
};

TEST_F(Answering, HandsTheViewARequestWithAFreshTokenAndLogsNoneOfIt) {
    openPanel();
    invite("a", host.web.url(WebService::kAccept));
    host.view.accept("a");
    const host::Xml request = host.view.messages.last("runHttpUrl").xml().all("requests/request").at(0);
    EXPECT_THAT(request.childNames(), ElementsAre("notificationID", "url", "type", "bodyString", "headers"));
    EXPECT_THAT(request.texts("headers/header/*"), ElementsAre("Authorization", kBearer, "X-Key", "k"));
    EXPECT_EQ(host.web.requests.count(WebService::kProbe), 1);
    EXPECT_FALSE(host.log.has("<notificationID>"));
    EXPECT_FALSE(host.log.has(host::kAccessToken));

    host.container.withholdToken();
    invite("b", "/relative");
    host.view.accept("b");
    EXPECT_THAT(host.view.messages.last("runHttpUrl").texts("//header"), ElementsAre("", testing::HasSubstr("X-Key")));
    EXPECT_EQ(host.web.requests.count(WebService::kProbe), 1);
}

TEST_F(Answering, ProbesByTheRequestsSchemeAndKeepsTheRequestBackOnFailure) {
    setenv("HOME_PANEL_PROBE_URL_HTTPS", host.web.url("/secure-probe").c_str(), 1);
    openPanel();
    invite("a", "https://files.example/accept");
    host.view.accept("a");
    EXPECT_TRUE(host.log.has("sendAcceptOrRejectCallToUI::GetNetworkStatus returned error : 404"));

    host.container.setProxyCredentials("", "");
    host.web.setReply("/secure-probe", {.status = 407, .headers = {{"Proxy-Authenticate", "Basic realm=\"proxy\""}}});
    host.view.accept("a");
    EXPECT_TRUE(host.messages.has("ShowProxyDialog"));
    EXPECT_FALSE(host.web.requests.has(WebService::kProbe));
    EXPECT_FALSE(host.view.messages.has("runHttpUrl"));
}

TEST_F(Answering, AFailureConcernsTheInvitationThatTheViewMeant) {
    // The markup spells the first id as the engine spells the second.
    const std::string inMarkup = "a&amp;b";
    openPanel();
    invite("a&b", host.web.url(WebService::kAccept));
    invite("a&amp;b", host.web.url(WebService::kAccept));
    host.web.setStatus(WebService::kProbe, 500);
    host.view.accept(inMarkup);
    EXPECT_EQ(host.view.requests.last().id, inMarkup);

    host.view.reportFailure(inMarkup, 404);
    EXPECT_EQ(host.engine.requests.last("UpdateServerNotification").xml.text("notification/notification-id"), "a&b");
}

TEST_F(Answering, RunsAnEnterpriseRequestItself) {
    openPanel();
    invite("a", host.web.url(WebService::kAccept), RoriZazurOZ::types::kEnterpriseFolder);
    host.web.setStatus(WebService::kAccept, 410);
    host.view.answerDirectly("a", host::View::kAcceptLink);

    const host::WebRequest request = host.web.requests.last(WebService::kAccept);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, host::View::kAnswerBody);
    EXPECT_EQ(request.header("Authorization"), kBearer);
    EXPECT_EQ(request.header("Content-Type"), "application/xml");
    EXPECT_EQ(request.header("X-Key"), "k");
    EXPECT_EQ(host.view.messages.last("processSuccessFailureResponseViaHttp").text("response"), "410");
}

// How an answer ends, after which only the other invitation may count in the header and on the badge.
struct Outcome {
    const char* name;
    const char* type;
    void (*answer)(host::View& view);
    host::Header header;
    host::Badge badge;
};

class AnswerOutcome : public Answering, public testing::WithParamInterface<Outcome> {};

TEST_P(AnswerOutcome, LeavesHeaderAndBadgeCountingWhatIsStillOpen) {
    const Outcome& row = GetParam();
    openPanel();
    invite("a", host.web.url(WebService::kAccept), row.type);
    EXPECT_EQ(host.view.header().text, "1 Invite");
    row.answer(host.view);
    host.settle();
    EXPECT_EQ(host.view.header(), row.header);
    EXPECT_EQ(host.dock.badge(), row.badge);
}

INSTANTIATE_TEST_SUITE_P(Answering, AnswerOutcome,
                         testing::Values(Outcome{"AFailureThatExpiresIt",
                                                 RoriZazurOZ::types::kFolder,
                                                 [](host::View& view) { view.reportFailure("a", 404); },
                                                 {},
                                                 {}},
                                         Outcome{"AFailureThatReopensIt",
                                                 RoriZazurOZ::types::kFolder,
                                                 [](host::View& view) {
                                                     view.accept("a");
                                                     view.reportFailure("a", 500);
                                                 },
                                                 {"1 Invite", false},
                                                 {true, 1}},
                                         Outcome{"AnAnswerThatTheModuleSentItself",
                                                 RoriZazurOZ::types::kEnterpriseFolder,
                                                 [](host::View& view) {
                                                     view.answerDirectly("a", host::View::kAcceptLink);
                                                 },
                                                 {},
                                                 {}}),
                         [](const testing::TestParamInfo<Outcome>& row) { return row.param.name; });

}  // namespace
