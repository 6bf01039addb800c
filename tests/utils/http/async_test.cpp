#include <pthread.h>

#include <future>

#include "utils/http/http_test.h"

namespace TavikUtils {
namespace {

using support::eventually;
using support::RawConnection;
using support::RawRequest;
using support::RawServer;

struct Outcome {
    HTTPConnectorErrorStruct result{.response = static_cast<HTTPConnectorResponse>(-1)};
    bool hadHeaders = false;
    std::string body;
    void* context2 = nullptr;
};

void recordFully(HTTPConnectorErrorStruct result, const HTTPHeaderMap* headers, const std::string& body, void* outcome,
                 void* context2) {
    *static_cast<Outcome*>(outcome) = {result, headers != nullptr && !headers->empty(), body, context2};
}

void record(HTTPConnectorResponse result, const HTTPHeaderMap* headers, const std::string& body, void* outcome) {
    recordFully({.response = result}, headers, body, outcome, nullptr);
}

TEST_F(HttpTest, AsyncCallbackGetsTheResponseAndAnyEarlierExtendedCode) {
    const support::ClosedPort closed;
    const RawServer server(answerOk);
    Outcome first;
    Outcome second;

    ASSERT_EQ(connector.sendHTTPRequestAsync(get(closed.url()), &first, record), 0);
    // No wait in between: the second request takes the place of the first one's thread.
    ASSERT_TRUE(
        eventually([&] { return connector.sendHTTPRequestAsync(get(server.url()), &second, recordFully, this) == 0; }));
    connector.waitForAsyncFinish();

    EXPECT_EQ(first.result.response, 65);
    EXPECT_EQ(second.result.response, 0);
    EXPECT_TRUE(second.result.hasExtendedCode);
    EXPECT_EQ(second.result.extendedCode >> 32, std::uint64_t{ECONNREFUSED});
    EXPECT_TRUE(second.hadHeaders);
    EXPECT_EQ(second.body, "ok");
    EXPECT_EQ(second.context2, this);
}

TEST_F(HttpTest, CancelEndsOnlyTheRunningRequest) {
    const RawServer silent(neverAnswer);
    const RawServer server(answerOk);
    Outcome outcome;
    Outcome refused;
    connector.cancelCurrentRequest();
    EXPECT_EQ(connector.sendHTTPRequestAsync({.url = silent.url()}, &refused, recordFully, nullptr), 4);

    ASSERT_EQ(connector.sendHTTPRequestAsync(get(silent.url()), &outcome, record), 0);
    ASSERT_TRUE(eventually([&] { return silent.requestCount() == 1; }));
    EXPECT_EQ(connector.sendHTTPRequestAsync(get(server.url()), &refused, recordFully, nullptr), 4);
    EXPECT_NE(connector.getCancelPortGUID(), "");
    connector.cancelCurrentRequest();
    connector.waitForAsyncFinish();
    EXPECT_EQ(outcome.result.response, 5);
    EXPECT_EQ(connector.getCancelPortGUID(), "");
    EXPECT_EQ(refused.result.response, -1);

    ASSERT_EQ(connector.sendHTTPRequestAsync(get(server.url()), &outcome, record), 0);
    connector.waitForAsyncFinish();
    EXPECT_EQ(outcome.result.response, 0);
}

TEST_F(HttpTest, CancelBetweenTwoAttemptsHolds) {
    const RawServer server([](const RawRequest&, RawConnection& peer) {
        peer.respond(401, "", {{"WWW-Authenticate", "Basic realm=\"r\""}});
    });
    logger.onLine = [&](std::string_view line) {
        if (line == "received response code 401") {
            connector.cancelCurrentRequest();
        }
    };
    Outcome outcome;

    ASSERT_EQ(connector.sendHTTPRequestAsync(get(server.url()), &outcome, record), 0);
    connector.waitForAsyncFinish();

    EXPECT_EQ(outcome.result.response, 5);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(HttpTest, StopEndsABlockingRequestAndForestallsALaterOne) {
    const RawServer silent(neverAnswer);
    std::stop_source stop;
    auto blocked = std::async(std::launch::async, [&] { return send(get(silent.url()), stop.get_token()); });
    EXPECT_TRUE(eventually([&] { return silent.requestCount() == 1; }));

    stop.request_stop();

    EXPECT_EQ(blocked.get(), 5);
    EXPECT_EQ(send(get(silent.url()), stop.get_token()), 5);
    EXPECT_EQ(silent.requestCount(), 1u);
}

TEST_F(HttpTest, DestructorCancelsAndWaitsForTheCallback) {
    const RawServer silent(neverAnswer);
    Outcome outcome;
    {
        HTTPConnector shortLived;
        ASSERT_EQ(shortLived.sendHTTPRequestAsync(get(silent.url()), &outcome, record), 0);
        ASSERT_TRUE(eventually([&] { return silent.requestCount() == 1; }));
    }
    EXPECT_EQ(outcome.result.response, 5);
}

TEST_F(HttpTest, ThreadThatCannotStartIsReportedOnlyToTheErrorCallback) {
    pthread_attr_t usual;
    pthread_attr_t impossible;
    pthread_getattr_default_np(&usual);
    pthread_attr_init(&impossible);
    pthread_attr_setstacksize(&impossible, SIZE_MAX / 2);
    ASSERT_EQ(pthread_setattr_default_np(&impossible), 0);
    Outcome plain;
    Outcome full;

    EXPECT_EQ(connector.sendHTTPRequestAsync(get("http://127.0.0.1"), &plain, record), 5);
    EXPECT_EQ(connector.sendHTTPRequestAsync(get("http://127.0.0.1"), &full, recordFully, nullptr), 5);
    pthread_setattr_default_np(&usual);

    EXPECT_EQ(plain.result.response, -1);
    EXPECT_EQ(full.result.response, 5);
}

}  // namespace
}  // namespace TavikUtils
