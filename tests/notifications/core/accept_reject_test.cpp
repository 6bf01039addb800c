#include <cstdlib>

#include "support/panel_test.h"
#include "support/samples.h"

namespace {

using host::WebService;
using testing::ElementsAre;

const std::string kBearer = std::string("Bearer ") + host::kAccessToken;

class Answering : public support::PanelTest {
protected:
    Answering() { serveHttps(); }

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
    invite("a", host.web.secureUrl(WebService::kAccept));
    host.view.accept("a");
    const host::Xml request = host.view.messages.waitFor("runHttpUrl").xml().all("requests/request").at(0);
    EXPECT_THAT(request.childNames(), ElementsAre("notificationID", "url", "type", "bodyString", "headers"));
    EXPECT_THAT(request.texts("headers/header/*"), ElementsAre("Authorization", kBearer, "X-Key", "k"));
    EXPECT_EQ(host.web.requests.count(WebService::kProbe), 1);
    EXPECT_FALSE(host.log.has("<notificationID>"));
    EXPECT_FALSE(host.log.has(host::kAccessToken));
}

// The token goes only where TLS protects it, and only with a token at hand does a request that needs one go at all.
TEST_F(Answering, SendsTheTokenOnlyOverHttps) {
    enum class Road { View, Direct, Portfolio };
    const struct {
        const char* situation;
        Road road;
        bool secure;  // the URL's scheme is "HTTPS", else "http"
        bool withToken;
        bool sent;
        bool tokenAtHand = true;
        const char* reply = "Success";
    } cases[] = {
        {"view road, http, with the token", Road::View, false, true, false},
        {"view road, HTTPS, with the token", Road::View, true, true, true},
        {"view road, http, without the token", Road::View, false, false, true},
        {"view road, HTTPS, without the token", Road::View, true, false, true},
        {"view road, no token to be had", Road::View, true, true, false, false, "Failure"},
        {"direct road, http, with the token", Road::Direct, false, true, false},
        {"direct road, HTTPS, with the token", Road::Direct, true, true, true},
        {"direct road, http, without the token", Road::Direct, false, false, true},
        {"direct road, HTTPS, without the token", Road::Direct, true, false, true},
        {"direct road, no token to be had", Road::Direct, true, true, false, false, "Failure"},
        {"portfolio, http, token in the query", Road::Portfolio, false, true, false},
        {"portfolio, HTTPS, token in the query", Road::Portfolio, true, true, true},
        {"portfolio, no token to be had", Road::Portfolio, true, false, false, false, "Failure"},
    };
    openPanel();
    int count = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.situation);
        const std::string id = "i" + std::to_string(++count);
        const std::string secureUrl = host.web.secureUrl(WebService::kAccept);
        std::string url = row.secure ? "HTTPS" + secureUrl.substr(5) : host.web.url(WebService::kAccept);
        std::string headers = R"("X-Key": "k")";
        if (row.road == Road::Portfolio) {
            url += row.withToken ? "?t=%3C%25kyrAccessToken%25%3E" : "";
        } else if (row.withToken) {
            headers += R"(, "Authorization": "stale")";
        }
        host::Notification invitation =
            samples::invitation(id, 0, R"({"method": "POST", "url": ")" + url + R"(", "headers": {)" + headers + "}}");
        invitation.type = row.road == Road::Direct      ? RoriZazurOZ::types::kEnterpriseFolder
                          : row.road == Road::Portfolio ? RoriZazurOZ::types::kPortfolio
                                                        : RoriZazurOZ::types::kFolder;
        if (row.road == Road::Portfolio) {
            invitation.subType = RoriZazurOZ::subtypes::kCoOwnProjectInvite;
        }
        publish({invitation});
        if (!row.tokenAtHand) {
            host.container.withholdToken();
        }
        host.clearRecords();

        EXPECT_EQ(row.road == Road::Direct ? host.view.answerDirectly(id, host::View::kAcceptLink)
                                           : host.view.clickRequest(id, host::View::kAcceptLink),
                  row.reply);
        host.view.clickRequest(id, 5);  // does nothing but show the header and the badge afresh
        // Whether the invitation is still open.
        host.dock.badges.waitForLast([&](const host::Badge& badge) { return badge.count == (row.sent ? 0 : 1); });
        // On the direct road a request refused for its scheme fails as any other, and the view hears of it.
        const bool told = row.road == Road::Direct && row.tokenAtHand;
        if (told) {
            EXPECT_EQ(host.view.messages.waitFor("processSuccessFailureResponseViaHttp").text("response") == "0",
                      row.sent);
        }
        if (row.sent && row.road != Road::Direct) {
            const host::Message handedOver = host.view.messages.waitFor("runHttpUrl");
            EXPECT_FALSE(handedOver.enableLog);
            EXPECT_EQ(host.view.runHttpUrl(handedOver), 200);
        }
        if (!row.sent && row.tokenAtHand) {
            host.log.waitFor([](const host::LogLine& line) { return line.level == 40 && line.matches("not https"); });
        }
        EXPECT_EQ(host.view.messages.count("runHttpUrl"), row.sent && row.road != Road::Direct ? 1 : 0);
        EXPECT_EQ(host.view.messages.count("processSuccessFailureResponseViaHttp"), told ? 1 : 0);

        const std::vector<host::WebRequest> answers = host.web.requests.all(WebService::kAccept);
        ASSERT_EQ(answers.size(), row.sent ? 1 : 0);
        for (const host::WebRequest& answer : answers) {
            const bool carriesToken = answer.header("Authorization") == kBearer ||
                                      answer.target.find(host::kAccessToken) != std::string::npos;
            EXPECT_EQ(carriesToken, row.withToken);
            EXPECT_EQ(answer.overTls, row.secure);
            EXPECT_EQ(answer.header("X-Key"), "k");
        }
        host.container.setUser(host::kUserId, host::kAccessToken);
        host.view.reportState(id, "COMPLETE");
    }
}

TEST_F(Answering, ProbesByTheRequestsSchemeAndKeepsTheRequestBackOnFailure) {
    setenv("HOME_PANEL_PROBE_URL_HTTPS", host.web.url("/secure-probe").c_str(), 1);
    openPanel();
    for (const char* scheme : {"https", "HTTPS"}) {
        SCOPED_TRACE(scheme);
        host.clearRecords();
        invite(scheme, std::string(scheme) + "://files.example/accept");
        host.view.accept(scheme);
        host.log.waitFor("sendAcceptOrRejectCallToUI::GetNetworkStatus returned error : 404");
        host.view.requests.waitForCount(2, scheme);  // given back in place of a request
        EXPECT_FALSE(host.view.messages.has("runHttpUrl"));
    }

    host.container.setProxyCredentials("", "");
    host.web.setReply("/secure-probe", {.status = 407, .headers = {{"Proxy-Authenticate", "Basic realm=\"proxy\""}}});
    host.view.accept("HTTPS");
    host.messages.waitFor("ShowProxyDialog");
    EXPECT_FALSE(host.web.requests.has(WebService::kProbe));
    EXPECT_FALSE(host.view.messages.has("runHttpUrl"));
}

TEST_F(Answering, AFailureConcernsTheInvitationThatTheViewMeant) {
    // The markup spells the first id as the engine spells the second.
    const std::string inMarkup = "a&amp;b";
    openPanel();
    invite("a&b", host.web.secureUrl(WebService::kAccept));
    invite("a&amp;b", host.web.secureUrl(WebService::kAccept));
    host.web.setStatus(WebService::kProbe, 500);
    host.view.accept(inMarkup);
    host.view.requests.waitForLast(inMarkup);

    host.view.reportFailure(inMarkup, 404);
    EXPECT_EQ(host.engine.requests.waitFor("UpdateServerNotification").xml.text("notification/notification-id"), "a&b");
}

TEST_F(Answering, RunsAnEnterpriseRequestItself) {
    openPanel();
    invite("a", host.web.secureUrl(WebService::kAccept), RoriZazurOZ::types::kEnterpriseFolder);
    host.web.setStatus(WebService::kAccept, 410);
    host.view.answerDirectly("a", host::View::kAcceptLink);

    const host::WebRequest request = host.web.requests.waitFor(WebService::kAccept);  // from a thread of the module
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, host::View::kAnswerBody);
    EXPECT_EQ(request.header("Authorization"), kBearer);
    EXPECT_EQ(request.header("Content-Type"), "application/xml");
    EXPECT_EQ(request.header("X-Key"), "k");
    EXPECT_EQ(host.view.messages.waitFor("processSuccessFailureResponseViaHttp").text("response"), "410");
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
    invite("a", host.web.secureUrl(WebService::kAccept), row.type);
    host.view.headers.waitForLast("1 Invite");
    row.answer(host.view);
    host.view.headers.waitForLast(row.header);
    host.dock.badges.waitForLast(row.badge);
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
