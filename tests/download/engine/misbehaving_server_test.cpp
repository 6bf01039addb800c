// Servers that misbehave as real ones do, and how each download must end.
#include "download/engine/download_fixture.h"

namespace brakk::test {
namespace {

using enum DownloadState;

constexpr std::uint32_t kSegmentOfChunks = 1024 * 1024;
constexpr std::size_t kFileSize = 3 * kSegmentOfChunks + 5;
// More than one chunk of a segment reaches the writer before each cut, and less than a segment.
constexpr std::size_t kBytesBeforeACut = 300 * 1024;

// The body stops short of its Content-Length.
void cutAfter(Exchange& exchange, std::size_t bytes) {
    exchange.body = exchange.body.substr(0, bytes);
}

void redirectToItself(Exchange& exchange) {
    exchange.answerWith(302);
    exchange.headers["Location"] = exchange.request.target;
}

struct Misbehaviour {
    const char* name;
    FileServer::Tamper server;
    DownloadState state;
    ErrorCode code = kErrorNone;
    int statusCode = 0;
    // Where it completes: each connection brings only bytes that no other has brought.
    int fetches = 0;
    // Of all kinds, the first HEAD included. Where the server never gives in, the engine has to.
    std::optional<std::size_t> mostRequests;
};

const Misbehaviour kMisbehaviours[] = {
    {.name = "CutsEveryConnection",
     .server =
         [](Exchange& exchange) {
             if (exchange.isFetch()) {
                 cutAfter(exchange, kBytesBeforeACut);
             }
         },
     .state = COMPLETED,
     .fetches = 3 * 4 + 1},
    {.name = "CutsEveryConnectionBeforeAChunk",
     .server =
         [](Exchange& exchange) {
             if (exchange.isFetch()) {
                 cutAfter(exchange, 16 * 1024);
             }
         },
     .state = COMPLETED,
     .fetches = 3 * 64 + 1},
    // Each attempt starts again from the first byte, and no cut comes later than the one before.
    {.name = "CutsEveryConnectionAndIgnoresRanges",
     .server =
         [](Exchange& exchange) {
             if (!exchange.isHead()) {
                 exchange.ignoreRange();
                 cutAfter(exchange, kBytesBeforeACut);
             }
         },
     .state = PAUSED,
     .code = kErrorConnection,
     .statusCode = -4,
     .mostRequests = 20},
    {.name = "RedirectLoopForEveryGet",
     .server =
         [](Exchange& exchange) {
             if (!exchange.isHead()) {
                 redirectToItself(exchange);
             }
         },
     .state = FAILED,
     .code = kErrorHttp,
     .statusCode = -2,
     .mostRequests = 40},
    {.name = "FailsEveryFetch",
     .server =
         [](Exchange& exchange) {
             if (exchange.isFetch()) {
                 exchange.answerWith(503);
             }
         },
     .state = PAUSED,
     .code = kErrorHttp,
     .statusCode = 503,
     .mostRequests = 60},
};

class Misbehaving : public DownloadTest, public testing::WithParamInterface<Misbehaviour> {};

TEST_P(Misbehaving, ServerEndsTheDownloadAsItsRowSays) {
    const Misbehaviour& row = GetParam();
    const FileServer server(noise(kFileSize), row.server);
    DLEParams params = paramsFor(server.url());
    params.preference.segmentSize = kSegmentOfChunks;
    FileDownloadManager manager;
    ASSERT_TRUE(begin(manager, params));

    EXPECT_EQ(awaitEnd(manager), row.state);

    const ErrorStruct error = manager.data().status().error();
    EXPECT_EQ(error.errorCode, row.code) << error.errorMessage;
    EXPECT_EQ(error.statusCode, row.statusCode);
    if (row.state == COMPLETED) {
        EXPECT_TRUE(holdsOnly(server.content()));
        EXPECT_EQ(server.fetchCount(), row.fetches);
    }
    if (row.mostRequests) {
        EXPECT_LE(server.requests().size(), *row.mostRequests);
    }
}

INSTANTIATE_TEST_SUITE_P(Download, Misbehaving, testing::ValuesIn(kMisbehaviours), kRowName);

}  // namespace
}  // namespace brakk::test
