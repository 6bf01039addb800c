// What the server does, and what must come of it.
#include <algorithm>
#include <filesystem>

#include "download/engine/download_fixture.h"

namespace brakk::test {
namespace {

using enum DownloadState;

constexpr std::size_t kManySegments = 20 * kSegment + 123;
constexpr std::uint32_t kSegmentOfSeveralChunks = 1024 * 1024;

DLEPreference part(std::uint64_t start, std::uint64_t count) {
    return {.segmentSize = kSegment, .downloadStartAddress = start, .noOfBytesToDownload = count};
}

DLEPreference singleStream() {
    return {.segmentSize = kSegment, .singleStream = true};
}

// Misbehaves from the fetch with that number on, `count` times.
FileServer::Tamper onFetches(int first, int count, const FileServer::Tamper& tamper) {
    return [=](Exchange& exchange) {
        if (exchange.fetch >= first && exchange.fetch - first < count) {
            tamper(exchange);
        }
    };
}

FileServer::Tamper fromFetch(int first, const FileServer::Tamper& tamper) {
    return onFetches(first, std::numeric_limits<int>::max(), tamper);
}

FileServer::Tamper status(int code) {
    return [code](Exchange& exchange) { exchange.answerWith(code); };
}

FileServer::Tamper header(const std::string& name, const std::string& value) {
    return [=](Exchange& exchange) { exchange.headers[name] = value; };
}

void ignoreRanges(Exchange& exchange) {
    exchange.ignoreRange();
}

void dropHalfway(Exchange& exchange) {
    exchange.body.remove_suffix(exchange.body.size() / 2);
}

void omitLength(Exchange& exchange) {
    exchange.headers.erase("Content-Length");
}

// An answer of 206 with the first bytes of the file, whatever was asked.
FileServer::Tamper firstBytes(std::uint64_t count) {
    return [count](Exchange& exchange) {
        exchange.range = {0, count};
        exchange.serve(exchange.content);
    };
}

struct Arrival {
    const char* name;
    std::size_t fileSize = kManySegments;
    DLEPreference preference = {.segmentSize = kSegment};
    FileServer::Tamper server;
    int fetches = 0;
};

const Arrival kArrivals[] = {
    {.name = "EmptyFile", .fileSize = 0, .fetches = 1},
    {.name = "OneByte", .fileSize = 1, .fetches = 1},
    {.name = "OneSegment", .fileSize = kSegment, .fetches = 1},
    {.name = "OneSegmentAndAByte", .fileSize = kSegment + 1, .fetches = 2},
    {.name = "ManySegments", .fetches = 21},
    {.name = "SegmentsOfSeveralChunks",
     .fileSize = 3 * kSegmentOfSeveralChunks + 5,
     .preference = {.segmentSize = kSegmentOfSeveralChunks},
     .fetches = 4},
    {.name = "PartInTheMiddle", .preference = part(1000, 3 * kSegment + 7), .fetches = 4},
    {.name = "PartToTheEnd", .fileSize = 1000, .preference = part(100, 0), .fetches = 1},
    {.name = "PartOfTheFirstByteOnly", .preference = part(0, 1), .fetches = 1},
    {.name = "SingleStream", .preference = singleStream(), .fetches = 1},
    {.name = "SingleStreamOfWholeSegments", .fileSize = 2 * kSegment, .preference = singleStream(), .fetches = 1},
    {.name = "SingleStreamOfNothing", .fileSize = 0, .preference = singleStream(), .fetches = 1},
    {.name = "ServerWithoutRanges", .server = ignoreRanges, .fetches = 1},
    {.name = "ServerWithoutLength", .server = omitLength, .fetches = 1},
    {.name = "ServerWithoutETag", .server = [](Exchange& exchange) { exchange.headers.erase("etag"); }, .fetches = 21},
    {.name = "Status200ForTheWholeFile", .fileSize = 1000, .server = fromFetch(0, ignoreRanges), .fetches = 1},
    {.name = "Status206ForAWholeStream",
     .preference = singleStream(),
     .server = firstBytes(kManySegments),
     .fetches = 1},
    {.name = "StreamWithTheClientsOwnRange",
     .fileSize = 1000,
     .preference = {.singleStream = true, .customHeaders = {{"range", "bytes=0-999"}}},
     .server = header("Content-Range", "bytes 0-999/5000"),
     .fetches = 1},
    {.name = "DroppedConnections", .server = onFetches(3, 4, dropHalfway), .fetches = 25},
    {.name = "DroppedAfterSomeChunks",
     .fileSize = 2 * kSegmentOfSeveralChunks,
     .preference = {.segmentSize = kSegmentOfSeveralChunks},
     .server = onFetches(0, 3, dropHalfway),
     .fetches = 5},
    {.name = "DroppedStream", .preference = singleStream(), .server = onFetches(0, 2, dropHalfway), .fetches = 3},
    {.name = "EmptyReplies",
     .server = onFetches(0, 3, [](Exchange& exchange) { exchange.sendHead = false; }),
     .fetches = 24},
    {.name = "ShortBodyThatEndsCleanly",
     .server = onFetches(2, 3,
                         [](Exchange& exchange) {
                             dropHalfway(exchange);
                             exchange.headers["Content-Length"] = std::to_string(exchange.body.size());
                         }),
     .fetches = 24},
    {.name = "ShortRange", .fileSize = 1000, .server = onFetches(0, 2, firstBytes(10)), .fetches = 3},
    {.name = "StreamWithoutLengthShorterThanTheHeadSaid",
     .server =
         [](Exchange& exchange) {
             exchange.ignoreRange();
             if (exchange.fetch == 0) {
                 omitLength(exchange);
                 dropHalfway(exchange);
             }
         },
     .fetches = 2},
    {.name = "AFew503s", .server = onFetches(1, 5, status(503)), .fetches = 26},
    {.name = "HeadAndProbeAreRetried",
     .server =
         [](Exchange& exchange) {
             if (const std::size_t index = exchange.request.index; index == 0 || index == 2 || index == 3) {
                 exchange.answerWith(503);
             }
         },
     .fetches = 21},
};

class Arrives : public DownloadTest, public testing::WithParamInterface<Arrival> {};

TEST_P(Arrives, IdenticalAndAlone) {
    const Arrival& row = GetParam();
    const FileServer server(noise(row.fileSize), row.server);
    DLEParams params = paramsFor(server.url());
    params.preference = row.preference;
    const std::uint64_t count = row.preference.noOfBytesToDownload;
    const std::string expected =
        server.content().substr(row.preference.downloadStartAddress, count != 0 ? count : std::string::npos);

    const Outcome outcome = download(params);

    EXPECT_EQ(outcome.state, COMPLETED) << outcome.error.errorCode << ' ' << outcome.error.errorMessage;
    EXPECT_TRUE(holdsOnly(expected));
    EXPECT_EQ(outcome.downloadedBytes, expected.size());
    EXPECT_EQ(server.fetchCount(), row.fetches);
}

INSTANTIATE_TEST_SUITE_P(Download, Arrives, testing::ValuesIn(kArrivals), kRowName);

// A temp file stays only with the meta file that a later start resumes from.
enum class Left { Nothing, TempAndMeta };

struct Failure {
    const char* name;
    std::size_t fileSize = kManySegments;
    DLEPreference preference = {.segmentSize = kSegment};
    FileServer::Tamper server;
    DownloadState state;  // STOPPED when `start` fails
    ErrorCode code;
    int statusCode = 0;
    Left left = Left::TempAndMeta;
    std::optional<std::size_t> requests;
};

const Failure kFailures[] = {
    {.name = "Status200InMidRun",
     .server = fromFetch(5, ignoreRanges),
     .state = FAILED,
     .code = kErrorHttp,
     .statusCode = 200},
    {.name = "Status200ForAPartThatStartsAtZero",
     .preference = part(0, 100),
     .server = fromFetch(0, ignoreRanges),
     .state = FAILED,
     .code = kErrorHttp,
     .statusCode = 200},
    {.name = "RangeThatStartsElsewhere",
     .server = onFetches(5, 1, header("Content-Range", "bytes 1-65536/1310843")),
     .state = FAILED,
     .code = kErrorHttp,
     .statusCode = 206},
    {.name = "BodyLongerThanItsRange",
     .server = onFetches(0, 1,
                         [](Exchange& exchange) {
                             omitLength(exchange);
                             exchange.body = exchange.content;
                         }),
     .state = FAILED,
     .code = kErrorHttp,
     .statusCode = 206},
    // Its first chunks would be recorded before the surplus shows.
    {.name = "RangeWhoseLengthIsThatOfTheWholeFile",
     .fileSize = 3 * kSegmentOfSeveralChunks,
     .preference = {.segmentSize = kSegmentOfSeveralChunks},
     .server =
         [](Exchange& exchange) {
             if (exchange.isFetch()) {
                 exchange.body = exchange.content;
                 exchange.headers["Content-Length"] = std::to_string(exchange.content.size());
             }
         },
     .state = FAILED,
     .code = kErrorHttp,
     .statusCode = 206},
    {.name = "StreamAnsweredWithAPart",
     .preference = singleStream(),
     .server = firstBytes(100),
     .state = FAILED,
     .code = kErrorHttp,
     .statusCode = 206,
     .left = Left::Nothing},
    {.name = "StreamAnsweredWithNotModified",
     .preference = singleStream(),
     .server = status(304),
     .state = FAILED,
     .code = kErrorHttp,
     .statusCode = 304,
     .left = Left::Nothing},
    {.name = "ETagThatOnlyTheSegmentsCarryChanges",
     .server =
         [](Exchange& exchange) {
             if (exchange.isHead()) {
                 exchange.headers.erase("etag");
             } else if (exchange.fetch >= 10) {
                 exchange.headers["etag"] = "\"two\"";
             }
         },
     .state = FAILED,
     .code = kErrorFileChanged,
     .statusCode = 206,
     .left = Left::Nothing},
    // The HEAD still names the old version, as it may behind a load balancer.
    {.name = "ETagChangesInMidRun",
     .server = fromFetch(5, header("etag", "\"two\"")),
     .state = FAILED,
     .code = kErrorFileChanged,
     .statusCode = 206,
     .left = Left::Nothing},
    // That proves no change of the file, so the bytes stay.
    {.name = "FatalErrorAndNoETagToCompare",
     .server =
         [](Exchange& exchange) {
             if (exchange.request.index >= 5) {
                 exchange.answerWith(404);
                 exchange.headers.erase("etag");
             }
         },
     .state = FAILED,
     .code = kErrorNotFound,
     .statusCode = 404},
    {.name = "Unauthorized",
     .server = fromFetch(0, status(401)),
     .state = FAILED,
     .code = kErrorServerAuth,
     .statusCode = 401},
    {.name = "Endless503s",
     .server = fromFetch(2, status(503)),
     .state = PAUSED,
     .code = kErrorHttp,
     .statusCode = 503},
    // Each connection ends before its body; one that brought bytes would move the download on.
    {.name = "EndlessDrops",
     .server = fromFetch(0, [](Exchange& exchange) { exchange.body = {}; }),
     .state = PAUSED,
     .code = kErrorConnection,
     .statusCode = -4},
    {.name = "NoRetrialAsked",
     .preference = {.segmentSize = kSegment, .noRetrialOnHttpErrors = true},
     .server = onFetches(0, 1, status(503)),
     .state = FAILED,
     .code = kErrorHttp,
     .statusCode = 503},
    {.name = "Bodiless404OnAConnectionThatStaysOpen",
     .preference = singleStream(),
     .server =
         [](Exchange& exchange) {
             exchange.answerWith(404);
             omitLength(exchange);
             exchange.stallAfterwards = true;
         },
     .state = FAILED,
     .code = kErrorNotFound,
     .statusCode = 404,
     .left = Left::Nothing,
     .requests = 1},
    {.name = "RetryAfterBeyondTheLimit",
     .preference = singleStream(),
     .server =
         [](Exchange& exchange) {
             exchange.answerWith(429);
             exchange.headers["retry-after"] = "61";
         },
     .state = FAILED,
     .code = kErrorHttp,
     .statusCode = 429,
     .left = Left::Nothing,
     .requests = 1},
    {.name = "HeadGets404",
     .server = status(404),
     .state = STOPPED,
     .code = kErrorNotFound,
     .statusCode = 404,
     .left = Left::Nothing,
     .requests = 1},
    {.name = "HeadGets503FiveTimes",
     .server = status(503),
     .state = STOPPED,
     .code = kErrorHttp,
     .statusCode = 503,
     .left = Left::Nothing,
     .requests = 5},
    {.name = "RedirectLoop",
     .server =
         [](Exchange& exchange) {
             exchange.answerWith(302);
             exchange.headers["Location"] = "/again";
         },
     .state = STOPPED,
     .code = kErrorHttp,
     .statusCode = -2,
     .left = Left::Nothing},
    {.name = "RedirectToALocalFile",
     .server =
         [](Exchange& exchange) {
             exchange.answerWith(302);
             exchange.headers["Location"] = "file:///etc/passwd";
         },
     .state = STOPPED,
     .code = kErrorNotFound,
     .statusCode = -3,
     .left = Left::Nothing},
    {.name = "PartFromAServerWithoutRanges",
     .preference = part(100, 0),
     .server = ignoreRanges,
     .state = STOPPED,
     .code = kErrorPartNotSupported,
     .left = Left::Nothing},
    {.name = "PartOutsideTheFile",
     .fileSize = 1000,
     .preference = part(900, 200),
     .state = STOPPED,
     .code = kErrorInvalidRequest,
     .left = Left::Nothing},
};

class Fails : public DownloadTest, public testing::WithParamInterface<Failure> {};

TEST_P(Fails, WithItsErrorAndNoFinalFile) {
    const Failure& row = GetParam();
    const FileServer server(noise(row.fileSize), row.server);
    DLEParams params = paramsFor(server.url());
    params.preference = row.preference;

    const Outcome outcome = download(params);

    EXPECT_EQ(outcome.started, row.state == STOPPED ? DLE_FAILED : DLE_OK);
    EXPECT_EQ(outcome.state, row.state);
    EXPECT_EQ(outcome.error.errorCode, row.code);
    EXPECT_EQ(outcome.error.statusCode, row.statusCode);
    const std::set<std::string> left[] = {{}, {kTempName, kMetaName}};
    EXPECT_EQ(namesIn(m_folder), left[static_cast<int>(row.left)]);
    if (row.requests) {
        EXPECT_EQ(server.requests().size(), row.requests);
    }

    // Whatever was left behind must not spoil the next attempt.
    if (row.left == Left::TempAndMeta && row.preference.noOfBytesToDownload == 0) {
        const std::string temp = support::readFile(inFolder(kTempName));
        const std::size_t segmentSize = row.preference.segmentSize;
        for (std::size_t start = 0; const auto recorded : readRecords(segmentCount({0, row.fileSize}, segmentSize))) {
            EXPECT_EQ(temp.compare(start, recorded, server.content(), start, recorded), 0) << start;
            start += segmentSize;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Download, Fails, testing::ValuesIn(kFailures), kRowName);

// Many chunks, and the end of the body, arrive in one read, also while the reader has no room for them.
TEST_F(DownloadTest, ChunkedStreamCountsOnlyWithItsLastChunk) {
    constexpr std::size_t kChunk = 0x100;
    for (const std::size_t size : {5 * kChunk, 5 * kSegment + kChunk}) {
        const std::string content = noise(size);
        std::string reply = support::rawHead(200, {{"Transfer-Encoding", "chunked"}});
        for (std::size_t at = 0; at < size; at += kChunk) {
            reply += "100\r\n" + content.substr(at, kChunk) + "\r\n";
        }
        const support::RawServer server([&](const support::RawRequest& request, support::RawConnection& connection) {
            connection.write(request.index == 0 ? reply : reply + "0\r\n\r\n");
        });
        DLEParams params = paramsFor(server.url("/a.bin"));
        params.preference.singleStream = true;
        std::filesystem::remove_all(m_folder);

        EXPECT_EQ(download(params).state, COMPLETED);
        EXPECT_TRUE(holdsOnly(content));
        EXPECT_EQ(server.requestCount(), 2U);
    }
}

TEST_F(DownloadTest, RefusedConnectionIsAConnectionError) {
    const support::ClosedPort port;
    DLEParams params = paramsFor(port.url("/a.bin"));
    params.preference.singleStream = true;

    const Outcome outcome = download(params);

    EXPECT_EQ(outcome.state, PAUSED);
    EXPECT_EQ(outcome.error.errorCode, kErrorConnection);
    EXPECT_EQ(outcome.error.statusCode, ECONNREFUSED);
}

TEST_F(DownloadTest, ADiskThatFillsUpPausesTheDownloadAndSpoilsNoLaterOne) {
    for (const bool singleStream : {false, true}) {
        SCOPED_TRACE(singleStream ? "single stream" : "segments");
        const FileServer server(noise(kManySegments));
        DLEParams params = paramsFor(server.url());
        params.preference.singleStream = singleStream;
        std::filesystem::remove_all(m_folder);
        FileDownloadManager manager(kQuickTicks);
        const FunctionObserver observer(manager, DownloadEvent::SEGMENT_WRITTEN, [&, written = 0](const void*) mutable {
            if (++written == 3) {
                EXPECT_TRUE(manager.data().getOutputFileHandle().open("/dev/full"));
            }
            return 0;
        });
        ASSERT_TRUE(begin(manager, params));

        EXPECT_EQ(awaitEnd(manager), PAUSED);
        EXPECT_EQ(manager.data().status().error().errorCode, kErrorDiskFull);
        manager.close();
        EXPECT_EQ(std::ranges::count(readRecords(21), 0), singleStream ? 21 : 21 - 3);

        EXPECT_EQ(download(params).state, COMPLETED);
        EXPECT_TRUE(holdsOnly(server.content()));
    }
}

// Were a write counted only after it was queued, the count could touch 0 and the file be renamed in mid-stream.
TEST_F(DownloadTest, AStreamedWriteIsCountedBeforeTheWriterSeesIt) {
    const FileServer server(noise(400 * kSegment + 1));
    DLEParams params = paramsFor(server.url());
    params.preference.singleStream = true;
    FileDownloadManager manager({.singleStreamBufferBytes = kSegment});
    const FunctionObserver observer(manager, DownloadEvent::SEGMENT_WRITTEN, [&](const void* data) {
        if (static_cast<const SegmentContent*>(data)->size == kSegment) {
            EXPECT_EQ(manager.data().status().jobsRemaining(), 2U) << "the stream and this write";
        }
        return 0;
    });
    ASSERT_TRUE(begin(manager, params));

    EXPECT_EQ(awaitEnd(manager), COMPLETED);
    EXPECT_TRUE(holdsOnly(server.content()));
}

}  // namespace
}  // namespace brakk::test
