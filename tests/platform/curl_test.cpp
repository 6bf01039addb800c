/*
 * Runs CurlTransfer against small local servers to check where redirects may lead and how a held
 * body is delivered. A transfer is started once and then polled until it stops running. Only then
 * are its result and the collected body judged.
 */
#include "platform/curl.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "support/raw_server.h"

namespace platform {
namespace {

using support::RawConnection;
using support::RawRequest;
using support::RawServer;

TEST(CurlTransferTest, RedirectsStayWithHttpAndKeepSecretsFromOtherOrigins) {
    // Makes libcurl ignore proxies set in the environment, which could not reach these local
    // servers.
    setenv("no_proxy", "*", 1);
    const RawServer other([](const RawRequest&, RawConnection& peer) { peer.respond(200, "arrived"); });
    const RawServer origin([&](const RawRequest& request, RawConnection& peer) {
        peer.respond(302, "moved", {{"Location", request.target == "/file" ? "file:///dev/null" : other.url()}});
    });
    CurlTransfer transfer;
    // Shared by both fetches and not cleared, so finding just "arrived" at the end also proves
    // that the refused redirect delivered nothing.
    std::string body;
    const auto fetch = [&](const char* path) {
        CurlRequest request{.url = origin.url(path), .followRedirects = true};
        request.headers.set("Authorization", "Bearer secret");
        request.headers.set("Empty", "");
        request.onBody = [&](std::string_view piece) { return !body.append(piece).empty(); };
        EXPECT_TRUE(transfer.start(request));
        while (transfer.poll(std::chrono::seconds(1), {}) == CurlTransfer::State::Running) {
        }
        return transfer.result().code;
    };

    EXPECT_EQ(fetch("/file"), CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_FALSE(transfer.head().complete);

    ASSERT_EQ(fetch("/away"), CURLE_OK);
    EXPECT_EQ(body, "arrived");
    // Field names are matched without regard to case. The length 7 is that of "arrived", so the
    // head belongs to the final response and not to the redirect, whose body "moved" has 5.
    EXPECT_EQ(transfer.head().fields.find("content-LENGTH"), "7");
    EXPECT_EQ(origin.requests().back().header("Authorization"), "Bearer secret");
    EXPECT_EQ(other.requests().back().header("Authorization"), std::nullopt);
    // A header with an empty value is still sent, and unlike Authorization it follows to the other
    // origin.
    EXPECT_EQ(other.requests().back().header("Empty"), "");
}

TEST(CurlTransferTest, AHeldBodyComesOnePiecePerPollAndLosesNothing) {
    setenv("no_proxy", "*", 1);
    const std::string content = std::string(500000, 'a') + "end";
    const RawServer server([&](const RawRequest&, RawConnection& peer) { peer.respond(200, content); });
    CurlTransfer transfer;
    std::string body;
    CurlRequest request{.url = server.url()};
    request.onBody = [&](std::string_view piece) {
        // Holding from inside the callback is what limits each poll to one piece. The next poll
        // has to resume by itself.
        transfer.holdBody();
        return !body.append(piece).empty();
    };
    ASSERT_TRUE(transfer.start(request));

    for (bool running = true; running;) {
        const size_t before = body.size();
        running = transfer.poll(std::chrono::seconds(1), {}) == CurlTransfer::State::Running;
        // Also measures the poll that ends the transfer, so a remainder delivered in one go would
        // be noticed.
        ASSERT_LE(body.size() - before, size_t{CURL_MAX_WRITE_SIZE});
    }
    EXPECT_EQ(transfer.result().code, CURLE_OK);
    // Compared as a bool so that a failure does not print half a megabyte.
    EXPECT_TRUE(body == content);
}

}  // namespace
}  // namespace platform
