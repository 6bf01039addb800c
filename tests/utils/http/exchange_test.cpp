/*
 * Drives exchanges between the connector and a scripted local server and compares both ends: the
 * raw request that arrived, and the result, headers, body, extended code and log lines that the
 * caller gets. The tests go from the request line and header rules through refused input to
 * complete, broken, reset and silent replies. Several first put a marker into the body, to show
 * whether the exchange touched it. The last two check the URL helpers without a connection.
 */
#include <netinet/in.h>
#include <sys/socket.h>

#include "support/temp_dir.h"
#include "utils/http/http_test.h"

namespace TavikUtils {
namespace {

using namespace std::string_literals;
using support::RawConnection;
using support::RawRequest;
using support::RawServer;
using testing::Contains;
using testing::Pair;
using testing::UnorderedElementsAre;

// The s suffix gives the string its full length; without it, construction would stop at the first
// zero byte.
const std::string kGzippedHello =
    "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xcb\x48\xcd\xc9\xc9\x07\x00\x86\xa6\x10\x36\x05\x00\x00\x00"s;

TEST_F(HttpTest, SendsTheDefaultsAndNothingElse) {
    const RawServer server(answerOk);
    HTTPRequest request = get("HTTP://127.0.0.1");
    request.port = server.port();
    // The path must arrive as written: the dots are not resolved and %2F is not decoded.
    request.path = "/a/../b%2F?c=d";

    ASSERT_EQ(send(request), 0);

    const RawRequest seen = server.requests().at(0);
    EXPECT_THAT(seen.head, testing::StartsWith("GET /a/../b%2F?c=d HTTP/1.1\r\n"));
    // This matcher fails on any additional field, so a new default must be listed here.
    EXPECT_THAT(seen.headers,
                UnorderedElementsAre(Pair("Host", testing::_), Pair("User-Agent", "Zephyra"),
                                     Pair("Content-Type", "text/xml; charset=utf-8"), Pair("Connection", "close")));
    // The percent sign is still doubled in the finished line, after the logger has formatted it.
    EXPECT_THAT(logger.lines().at(0), testing::EndsWith("/a/../b%%2F?c=d"));
}

TEST_F(HttpTest, CallersHeadersReplaceDefaultsAndUnsafeOnesAreLeftOut) {
    const RawServer server(answerOk);
    HTTPRequest request = get(server.url());
    request.method = "POST";
    request.body = std::string(2'000'000, 'x');  // large enough for libcurl to think of "Expect"
    request.acceptGzip = true;
    // Names match without regard to case, so user-agent replaces the default, and an empty
    // Content-Type removes it. Fields with a line break, a colon in the name, a non-ASCII or zero
    // byte, or no name are left out. The bad Connection value also takes the default "close" with
    // it: the expected list has no Connection.
    request.headers = {
        {"user-agent", "mine"}, {"Content-Type", ""},    {"Accept", "text/plain"},
        {"A", "1\r\nEvil: 1"},  {"B\r\nEvil", "1"},      {"Evil: 1, C", "1"},
        {"D", "caf\xc3\xa9"},   {"Connection", "x\0y"s}, {"", "1"},
    };

    ASSERT_EQ(send(request), 0);

    EXPECT_THAT(server.requests().at(0).headers,
                UnorderedElementsAre(Pair("Host", testing::_), Pair("user-agent", "mine"), Pair("Accept", "text/plain"),
                                     Pair("Accept-Encoding", "compress, gzip"), Pair("Content-Length", "2000000")));
}

TEST_F(HttpTest, OnlyPutAndPostCarryABody) {
    // The method is compared by exact case: "post" goes out as given, but without its body.
    const struct {
        std::string method, body;
        bool carried;
    } cases[] = {{"POST", "a\0b"s, true}, {"PUT", "abc", true},   {"POST", "", false},
                 {"GET", "abc", false},   {"post", "abc", false}, {"DELETE", "abc", false}};
    const RawServer server(answerOk);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.method);
        HTTPRequest request = get(server.url());
        request.method = row.method;
        request.body = row.body;
        ASSERT_EQ(send(request), 0);

        const RawRequest seen = server.requests().back();
        EXPECT_EQ(seen.method, row.method);
        EXPECT_EQ(seen.body, row.carried ? row.body : "");
        // Both carried bodies are 3 bytes long, as the zero byte in "a\0b" counts, so one text
        // serves for both. It also fixes the spaces before the number.
        EXPECT_EQ(seen.head.find("Content-Length:     3\r\n") != std::string::npos, row.carried);
    }
}

TEST_F(HttpTest, RefusesWhatCannotBeSentSafely) {
    const RawServer server(answerOk);
    const support::TempDir folder;
    // The file exists, so that its URL is refused for the scheme and not for a missing file.
    support::writeFile(folder / "secret", "secret");
    // The first two rows lack a URL or a method, give 4 and account for the two log lines below;
    // the others give 5. Cutting 4 characters from the server's URL leaves "://" and the rest for
    // another scheme, and cutting 7 leaves host and port with no scheme.
    const struct {
        std::string url, method;
        int result;
    } cases[] = {
        {"", "GET", 4},
        {server.url(), "", 4},
        {server.url(), "GET / HTTP/1.1\r\nEvil: 1\r\n\r\nGET", 5},
        {"file://" + folder / "secret", "GET", 5},
        {"gopher" + server.url("/1").substr(4), "GET", 5},
        {server.url().substr(7), "GET", 5},
        {server.url("/a\r\nEvil: 1"), "GET", 5},
        {server.url("/a\0b"s), "GET", 5},
        {"http://127.0.0.1:port/", "GET", 5},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(send({.url = row.url, .method = row.method, .timeout = kNeverTimesOut}), row.result) << row.url;
    }
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(body, "");
    EXPECT_THAT(logger.lines(), Contains("50 HTTPConnector: Invalid arguments to SendHTTPRequest").Times(2));
}

TEST_F(HttpTest, StatusDecidesTheResultAndTheBodyArrivesWithAny) {
    const RawServer server([](const RawRequest& request, RawConnection& peer) {
        // The target "/404" gives the status 404 and, with a zero byte and "!" added, the body. A
        // body cut at the zero byte would not match.
        peer.respond(std::stoi(request.target.substr(1)), request.target + "\0!"s, {{"Location", "/200"}});
    });
    // Of these, the statuses from 400 to 599 come back as the result and the others as 0. The body
    // for 302 is its own path, not /200, which shows that Location is not followed.
    for (const auto& [status, result] : {std::pair{200, 0}, {302, 0}, {400, 400}, {404, 404}, {599, 599}, {600, 0}}) {
        const std::string path = '/' + std::to_string(status);
        EXPECT_EQ(send(get(server.url(path))), result);
        EXPECT_EQ(body, path + "\0!"s);
    }
}

TEST_F(HttpTest, HeadCollectsEveryFieldOfTheFinalResponse) {
    support::RawHeaders fields{{"Content-Length", "99"}, {"Vary", "a"}, {"Folded", " x\r\n\ty "}, {"vary", "b"}};
    for (int index = 0; index < 30; ++index) {
        fields.emplace_back("X-" + std::to_string(index), "1");
    }
    const RawServer server([&](const RawRequest&, RawConnection& peer) {
        // The interim 103 head must leave no trace: its field would raise the count below to 35.
        peer.write(support::rawHead(103, {{"Interim", "1"}}) + support::rawHead(200, fields));
        // The connection stays open and no body follows, so the request can end only if HEAD does
        // not wait for the announced 99 bytes.
        peer.stall();
    });
    HTTPRequest request = get(server.url());
    request.method = "HEAD";
    headers = {{"Earlier", "kept"}, {"Vary", "replaced"}};
    body = "untouched";

    ASSERT_EQ(send(request), 0);

    // 30 X fields, Content-Length, Vary and Folded make 33, and the earlier entry is the 34th. The
    // two Vary values of this response are joined, but they replace the value from before.
    EXPECT_EQ(headers.size(), 34u);
    EXPECT_THAT(headers, testing::IsSupersetOf({Pair("Earlier", "kept"), Pair("Vary", "a, b"), Pair("Folded", "x y")}));
    EXPECT_EQ(body, "untouched");
}

TEST_F(HttpTest, InflatesGzipWhenTheHeadersAreCollected) {
    const RawServer server([](const RawRequest& request, RawConnection& peer) {
        peer.respond(200, request.target == "/broken" ? "not gzip" : kGzippedHello, {{"Content-Encoding", "x-gzip"}});
    });
    EXPECT_EQ(send(get(server.url())), 0);
    EXPECT_EQ(body, "hello");

    // Without a header map the body must stay compressed. send() always passes the map, hence the
    // direct call.
    EXPECT_EQ(connector.sendHTTPRequest(get(server.url()), nullptr, body), 0);
    EXPECT_EQ(body, kGzippedHello);

    // Data that cannot be inflated is no error for the caller: the result is 0 and the body
    // arrives as received.
    EXPECT_EQ(send(get(server.url("/broken"))), 0);
    EXPECT_EQ(body, "not gzip");
    EXPECT_THAT(logger.lines(), Contains("40 HTTPConnector: Some error occured in unzip").Times(1));
}

TEST_F(HttpTest, BrokenRepliesAreProtocolErrors) {
    const std::string replies[] = {
        "",
        "this is not HTTP\r\n\r\n",
        "HTTP/1.1 200 OK\r\n",
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Le",
        support::rawHead(100),
        support::rawHead(200, {{"Content-Length", "10"}}) + "short",
        support::rawHead(200, {{"Transfer-Encoding", "chunked"}}) + "zz\r\n",
    };
    // The index runs over all requests to this server, so each send must use up exactly one reply;
    // a hidden retry would pair the later ones wrongly.
    const RawServer server([&](const RawRequest& request, RawConnection& peer) { peer.write(replies[request.index]); });
    body = "untouched";
    for (const std::string& reply : replies) {
        // This name is tried on IPv6 too, where nobody listens; that refusal is not the cause.
        EXPECT_EQ(send(get("http://localhost:" + std::to_string(server.port()))), 68) << reply;
    }
    EXPECT_EQ(body, "untouched");
    // Some replies had a complete head before they failed, and even its fields must not reach the
    // caller.
    EXPECT_TRUE(headers.empty());
}

TEST_F(HttpTest, SocketErrorsLeaveTheirErrnoInTheExtendedCode) {
    const support::ClosedPort closed;
    const RawServer resetting([](const RawRequest&, RawConnection& peer) { peer.reset(); });
    EXPECT_FALSE(connector.isExtendedCodeSet());

    EXPECT_EQ(send(get(closed.url())), 65);
    // The errno stands in the upper 32 bits and 1 in the lower. With the Linux value 111 for
    // ECONNREFUSED this is 111 * 4294967296 + 1 = 476741369857. The operand must be 64 bits wide
    // before the shift.
    EXPECT_EQ(connector.getExtendedCode(), std::uint64_t{ECONNREFUSED} << 32 | 1);
    EXPECT_THAT(logger.lines(), Contains("50 HTTPConnector: Stream error: 1, " + std::to_string(ECONNREFUSED)));

    EXPECT_EQ(send(get(resetting.url())), 65);
    EXPECT_EQ(connector.getExtendedCode(), std::uint64_t{ECONNRESET} << 32 | 1);
}

TEST_F(HttpTest, TimesOutOnASilentServerAndAtOnceWithoutATimeOut) {
    const RawServer server([](const RawRequest&, RawConnection& peer) {
        // Four of the ten announced bytes arrive, and this partial body must not reach the caller.
        peer.write(support::rawHead(200, {{"Content-Length", "10"}}) + "half");
        peer.stall();
    });
    body = "untouched";
    EXPECT_EQ(send({.url = server.url(), .method = "GET", .timeout = 1}), 2);
    // Zero means no waiting time at all, not an unlimited one.
    EXPECT_EQ(send({.url = server.url(), .method = "GET", .timeout = 0}), 2);
    EXPECT_EQ(body, "untouched");
    EXPECT_FALSE(connector.isExtendedCodeSet());
}

TEST_F(HttpTest, TimesOutWhileStillConnecting) {
    // A listener whose queue is full ignores further callers.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const int queued = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free port, which getsockname then writes back into address
    // for the connect and the request below.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* const generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    // With a backlog of 0 Linux queues one connection. Nothing here accepts it, so queued keeps
    // the place taken. The calls depend on each other in this order.
    ASSERT_TRUE(bind(listener, generic, size) == 0 && listen(listener, 0) == 0 &&
                getsockname(listener, generic, &size) == 0 && connect(queued, generic, size) == 0);

    EXPECT_EQ(send({.url = "http://127.0.0.1", .method = "GET", .timeout = 1, .port = ntohs(address.sin_port)}), 2);
    close(queued);
    close(listener);
}

TEST(HttpUrlTest, AppendsQueryParametersUnencoded) {
    // Keys come out sorted, while equal keys keep the order given: a=1 before a=3.
    EXPECT_EQ(HTTPConnector::AddQueryParamsToUrl("u", {{"b", "x &y"}, {"a", "1"}, {"a", "3"}}), "u?a=1&a=3&b=x &y");
    EXPECT_EQ(HTTPConnector::AddQueryParamsToUrl("u", {}), "u");
}

TEST(HttpUrlTest, SplitsAUrlIntoHostPathAndPort) {
    const std::tuple<std::string, std::string, std::string, int> cases[] = {
        {"https://host:8443/a/b:c", "host", "a/b:c", 8443},
        {"https://host/", "host", "", 443},
        {"http://host", "host", "", 80},
        {"HTTPS://host:/x", "host", "x", 80},
        {"host:8080/x", "host", "x", 8080},
        {"http://[::1]/x", "[::1]", "x", 80},
    };
    for (const auto& row : cases) {
        // The old path must be overwritten even when the URL has none.
        HTTPRequest request{.path = "stale"};
        EXPECT_TRUE(HTTPConnector::FillHttpRequestFromUrl(std::get<0>(row), request));
        // The URL is compared with itself only so that the tie has the same four parts as the row.
        EXPECT_EQ(std::tie(std::get<0>(row), request.url, request.path, request.port), row);
    }
}

}  // namespace
}  // namespace TavikUtils
