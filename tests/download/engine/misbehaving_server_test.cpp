// Servers that misbehave as real ones do, one row each: what the server does, and what must come of it.
#include "download/engine/download_fixture.h"

namespace brakk::test {
namespace {

using enum DownloadState;

constexpr std::uint32_t kSegmentOfChunks = 1024 * 1024;
constexpr std::size_t kFileSize = 3 * kSegmentOfChunks + 5;
// More than one chunk of a segment reaches the writer before each cut, and less than a segment.
constexpr std::size_t kBytesBeforeACut = 300 * 1024;

// What stays in the folder when a run does not complete.
enum class Kept : std::size_t { Nothing = 0, TempFile = 1, TempAndMetaFiles = 2 };

struct Ending {
    DownloadState state;  // STOPPED when `start` fails
    ErrorCode code = kErrorNone;
    int statusCode = 0;
    Kept kept = Kept::Nothing;
    // Where it completes: the fetches, when no connection brings bytes that another has brought.
    int fetches = 0;
    // Where the server never gives in and the engine has to: the requests of all kinds, the first HEAD included.
    std::optional<std::size_t> mostRequests;
};

struct Row {
    const char* name;
    FileServer::Tamper server;
    Ending ending;
    std::size_t fileSize = kFileSize;
    DLEPreference preference = {.segmentSize = kSegmentOfChunks};
};

// Each fetch ends after that many bytes of its body, short of its Content-Length.
FileServer::Tamper cutFetches(std::size_t bytes) {
    return [=](Exchange& exchange) {
        if (exchange.isFetch()) {
            exchange.body = exchange.body.substr(0, bytes);
        }
    };
}

// The same from a server that answers every GET, the range probe too, with the whole file.
FileServer::Tamper ignoreRangesAndCut(std::size_t bytes) {
    return [=](Exchange& exchange) {
        if (!exchange.isHead()) {
            exchange.ignoreRange();
            exchange.body = exchange.body.substr(0, bytes);
        }
    };
}

const Row kRows[] = {
    // Every connection moves the download on, so it completes.
    {.name = "CutsEveryConnection",
     .server = cutFetches(kBytesBeforeACut),
     .ending = {.state = COMPLETED, .fetches = 3 * 4 + 1}},
    {.name = "CutsEveryConnectionBeforeAChunk",
     .server = cutFetches(16 * 1024),
     .ending = {.state = COMPLETED, .fetches = 3 * 64 + 1}},
    // Each attempt starts again from the first byte, and no cut comes later than the one before.
    {.name = "CutsEveryConnectionWithNoRanges",
     .server = ignoreRangesAndCut(kBytesBeforeACut),
     .ending =
         {.state = PAUSED, .code = kErrorConnection, .statusCode = -4, .kept = Kept::TempFile, .mostRequests = 20}},
    {.name = "RedirectLoopForEveryGet",
     .server =
         [](Exchange& exchange) {
             if (!exchange.isHead()) {
                 exchange.answerWith(302);
                 exchange.headers["Location"] = exchange.request.target;
             }
         },
     .ending = {.state = FAILED, .code = kErrorHttp, .statusCode = -2, .kept = Kept::TempFile, .mostRequests = 40}},
    {.name = "FailsEveryFetch",
     .server =
         [](Exchange& exchange) {
             if (exchange.isFetch()) {
                 exchange.answerWith(503);
             }
         },
     .ending =
         {.state = PAUSED, .code = kErrorHttp, .statusCode = 503, .kept = Kept::TempAndMetaFiles, .mostRequests = 60},
     // Enough segments to keep every thread that starts busy.
     .fileSize = 20 * kSegment + 123,
     .preference = {.segmentSize = kSegment}},
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class AgainstAMisbehavingServer : public DownloadTest, public testing::WithParamInterface<Row> {};

TEST_P(AgainstAMisbehavingServer, EndsAsItsRowSays) {
    const Row& row = GetParam();
    const Ending& ending = row.ending;
    const FileServer server(noise(row.fileSize), row.server);
    DLEParams params = paramsFor(server.url());
    params.preference = row.preference;

    const Outcome outcome = download(params);

    EXPECT_EQ(outcome.started, ending.state == STOPPED ? DLE_FAILED : DLE_OK);
    EXPECT_EQ(outcome.state, ending.state) << outcome.error.errorMessage;
    EXPECT_EQ(outcome.error.errorCode, ending.code);
    EXPECT_EQ(outcome.error.statusCode, ending.statusCode);
    if (ending.mostRequests) {
        EXPECT_LE(server.requests().size(), *ending.mostRequests);
    }
    if (ending.state == COMPLETED) {
        EXPECT_TRUE(holdsOnly(server.content()));
        EXPECT_EQ(server.fetchCount(), ending.fetches);
        return;
    }
    const std::set<std::string> left = namesIn(m_folder);
    EXPECT_EQ(left.size(), static_cast<std::size_t>(ending.kept)) << testing::PrintToString(left);
    EXPECT_FALSE(left.contains(kFinalName));
}

INSTANTIATE_TEST_SUITE_P(Download, AgainstAMisbehavingServer, testing::ValuesIn(kRows), kRowName);

}  // namespace
}  // namespace brakk::test
