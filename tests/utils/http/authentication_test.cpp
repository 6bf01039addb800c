/*
 * Checks how the connector answers 401 and 407 challenges. A table of ladders scripts a local
 * server that plays the proxy: request number i gets the status of step i, and afterwards the test
 * compares the headers of that request with the same step. The ladders thus fix the number of
 * attempts, the credentials in each and the final result. A separate test covers Digest and the
 * resending of a body.
 */
#include "utils/http/http_test.h"

namespace TavikUtils {
namespace {

using support::RawConnection;
using support::RawRequest;
using support::RawServer;

const std::string kProxyAnswer = "Basic cDpx";   // p:q
const std::string kServerAnswer = "Basic dTp2";  // u:v
const std::string kEmptyAnswer = "Basic Og==";   // :

// The strings belong to the request that receives this status, not to the one after it. An omitted
// string is empty and demands that the header is absent or empty.
struct Step {
    int status;
    std::string proxyAuthorization;  // what the request must have carried
    std::string authorization;
};

struct Ladder {
    std::string name;
    std::vector<Step> steps;
    int result;
    bool withCredentials = true;
    std::string scheme = "Basic";
    std::string url = "http://origin.invalid/";
};

// In ProxyThenServer the first request carries nothing and gets 407, the second carries
// kProxyAnswer and gets 401, the third carries both answers and gets 200, so the result is 0.
const Ladder kLadders[] = {
    {"ProxyThenServer", {{407}, {401, kProxyAnswer}, {200, kProxyAnswer, kServerAnswer}}, 0},
    {"ThirdAttemptIsFinal", {{407}, {401, kProxyAnswer}, {407, kProxyAnswer, kServerAnswer}}, 190},
    {"ProxyRefusesTheCredentials", {{407}, {407, kProxyAnswer}}, 191},
    {"ProxyRefusesEmptyCredentials", {{407}, {407, kEmptyAnswer}}, 190, false},
    {"TunnelRefusesTheCredentials", {{407}, {407, kProxyAnswer}}, 191, true, "Basic", "https://origin.invalid/"},
    {"TunnelRefusesEmptyCredentials", {{407}, {407, kEmptyAnswer}}, 190, false, "Basic", "https://origin.invalid/"},
    {"ServerRefusesEmptyCredentials", {{401}, {401, "", kEmptyAnswer}}, 401, false},
    {"ProxyChallengesTooLate", {{401}, {407, "", kServerAnswer}}, 190},
    {"ServerOffersNoUsableScheme", {{401}}, 5, true, "Bearer"},
    {"ProxyOffersNoUsableScheme", {{407}}, 5, true, "Unheard"},
};

class HttpLadderTest : public HttpTest, public testing::WithParamInterface<Ladder> {};

TEST_P(HttpLadderTest, MakesExactlyTheseAttempts) {
    const Ladder& ladder = GetParam();
    const RawServer proxy([&](const RawRequest& request, RawConnection& peer) {
        // A request beyond the script gets 500, so that a surplus attempt ends and is then caught
        // by the count.
        const int status = request.index < ladder.steps.size() ? ladder.steps[request.index].status : 500;
        peer.respond(status, status == 200 ? "" : "challenge",
                     {{status == 407 ? "Proxy-Authenticate" : "WWW-Authenticate", ladder.scheme + " realm=\"r\""}});
    });
    setenv("http_proxy", proxy.url().c_str(), 1);
    setenv("https_proxy", proxy.url().c_str(), 1);
    if (ladder.withCredentials) {
        ASSERT_TRUE(connector.setProxyCredentials("p", "q") && connector.setAuthCredentials("u", "v"));
    }
    // An empty user name must be refused, and the refusal must not wipe p:q and u:v, which the
    // later steps still expect.
    EXPECT_FALSE(connector.setProxyCredentials("", "ignored") || connector.setAuthCredentials("", "ignored"));

    EXPECT_EQ(send(get(ladder.url)), ladder.result);

    // Must stop here on a mismatch, because the loop uses the request index in steps.
    ASSERT_EQ(proxy.requestCount(), ladder.steps.size());
    for (const RawRequest& seen : proxy.requests()) {
        EXPECT_EQ(seen.header("Proxy-Authorization").value_or(""), ladder.steps[seen.index].proxyAuthorization);
        EXPECT_EQ(seen.header("Authorization").value_or(""), ladder.steps[seen.index].authorization);
    }
    if (ladder.result == 0) {
        EXPECT_EQ(body, "");
        // Only the 407 reply carried this field, so fields of earlier attempts stay in the map.
        EXPECT_TRUE(headers.contains("Proxy-Authenticate"));
    }
}

INSTANTIATE_TEST_SUITE_P(, HttpLadderTest, testing::ValuesIn(kLadders), [](const auto& row) { return row.param.name; });

TEST_F(HttpTest, PrefersDigestAndResendsTheBody) {
    const RawServer server([](const RawRequest& request, RawConnection& peer) {
        // Echoes what came with the authorized request, which shows that the retry carried the
        // body again.
        if (request.header("Authorization")) {
            peer.respond(200, request.body);
        } else {
            peer.respond(401, "challenge",
                         {{"WWW-Authenticate", R"(Basic realm="r")"},
                          {"WWW-Authenticate", R"(Digest realm="r", nonce="n", qop="auth")"}});
        }
    });
    connector.setAuthCredentials("u", "v");

    EXPECT_EQ(send({.url = server.url(), .method = "PUT", .body = "echo", .timeout = kNeverTimesOut}), 0);

    EXPECT_EQ(body, "echo");
    EXPECT_THAT(server.requests().back().head, testing::HasSubstr(R"(Authorization: Digest username="u")"));
}

}  // namespace
}  // namespace TavikUtils
