// Servers that misbehave as real ones do, one row each: what the server does, and what must come of it.
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <memory>
#include <numeric>

#include "download/engine/download_fixture.h"

namespace brakk::test {
namespace {

using enum DownloadState;

constexpr std::uint32_t kSegmentOfChunks = 1024 * 1024;
constexpr std::size_t kFileSize = 3 * kSegmentOfChunks + 5;
// More than one chunk of a segment reaches the writer before each cut, and less than a segment.
constexpr std::size_t kBytesBeforeACut = 300 * 1024;
// Enough segments to keep every thread that starts busy, and some to spare.
constexpr std::size_t kManySegments = 20 * kSegment + 123;

// How a server names the version of its file, healthy or not.
enum class Names { ByETag, ByDate, Nothing };

constexpr const char* kFirstDate = "Sun, 06 Nov 1994 08:49:37 GMT";
constexpr const char* kLaterDate = "Mon, 07 Nov 1994 10:00:00 GMT";

// Misbehaves as its row says until it is healthy again, and then does what the row says of a healed server.
class MisbehavingServer {
public:
    MisbehavingServer(std::string content, FileServer::Tamper tamper, Names names, FileServer::Tamper healed)
        : m_server(std::move(content),
                   [this, tamper = std::move(tamper), names, healed = std::move(healed)](Exchange& exchange) {
                       if (names != Names::ByETag) {
                           exchange.headers.erase("etag");
                       }
                       if (names == Names::ByDate) {
                           exchange.headers["Last-Modified"] = kFirstDate;
                       }
                       if (const FileServer::Tamper& now = m_bHealthy ? healed : tamper; now) {
                           now(exchange);
                       }
                   }) {}

    void heal() { m_bHealthy = true; }
    const FileServer& files() const { return m_server; }

private:
    std::atomic<bool> m_bHealthy = false;
    const FileServer m_server;
};

// Files of this process may grow no larger than that from then on, until the FileSizeLimit of the test ends.
void limitFileSizes(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

// While it lives, a write beyond the limit fails instead of killing the process, and the limit is that many bytes if
// given. Then files may grow as before.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::optional<rlim_t> bytes) : m_handler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &m_usual);
        if (bytes) {
            limitFileSizes(*bytes);
        }
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_usual);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    void (*const m_handler)(int);
    rlimit m_usual{};
};

// What stays in the folder when a run does not complete: a temp file only with the meta file that resumes from it.
// With nothing, the folder that the download made goes too.
enum class Kept : std::size_t { Nothing = 0, TempAndMetaFiles = 2 };

struct Ending {
    DownloadState state;  // STOPPED when `start` fails
    ErrorCode code = kErrorNone;
    int statusCode = 0;
    Kept kept = Kept::Nothing;
    // Where it completes: the fetches, when no connection brings bytes that another has brought.
    int fetches = 0;
    // Where the server never gives in and the engine has to: the requests of all kinds, the first HEAD included.
    std::optional<std::size_t> mostRequests;
    // Once the server is healthy again, a second run fetches only what the first did not keep, and completes.
    bool resumes = false;
    // Instead, the healed server holds another version of the file, and a second run fetches all of it.
    bool startsAfresh = false;
};

struct Row {
    const char* name;
    FileServer::Tamper server;
    Ending ending;
    std::size_t fileSize = kFileSize;
    DLEPreference preference = {.segmentSize = kSegmentOfChunks};
    std::string fileName = kFinalName;
    Names names = Names::ByETag;
    FileServer::Tamper healed = {};
    std::optional<rlim_t> fileSizeLimit = std::nullopt;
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

// From the request with that number on, every request, the HEAD of the file-change check too.
FileServer::Tamper fromRequest(std::size_t first, const FileServer::Tamper& tamper) {
    return [=](Exchange& exchange) {
        if (exchange.request.index >= first) {
            tamper(exchange);
        }
    };
}

// From the request with that number on, the disk takes no more than that many bytes of a file.
FileServer::Tamper fileSizeLimitFrom(std::size_t first, rlim_t bytes) {
    return fromRequest(first, [=](Exchange& /*exchange*/) { limitFileSizes(bytes); });
}

FileServer::Tamper fetchesFrom(std::size_t first, const FileServer::Tamper& tamper) {
    return [=](Exchange& exchange) {
        if (exchange.request.index >= first && exchange.isFetch()) {
            tamper(exchange);
        }
    };
}

// As an error page, which names no version of the file.
FileServer::Tamper status(int code) {
    return [code](Exchange& exchange) {
        exchange.answerWith(code);
        exchange.headers.erase("etag");
    };
}

FileServer::Tamper header(const std::string& name, const std::string& value) {
    return [=](Exchange& exchange) { exchange.headers[name] = value; };
}

constexpr unsigned kSecondVersion = 2;

// From the request with that number on, the file is another version of the same size and a later date. A range asked
// for if the file is still the version of the first date gets the whole new version, as a server that honours If-Range
// sends it.
FileServer::Tamper replacedFrom(std::size_t first, std::size_t fileSize) {
    const auto newer = std::make_shared<const std::string>(noise(fileSize, kSecondVersion));
    return [=](Exchange& exchange) {
        if (exchange.request.index < first) {
            return;
        }
        exchange.serve(*newer);
        exchange.headers["Last-Modified"] = kLaterDate;
        if (exchange.range && exchange.request.header("If-Range").value_or(kLaterDate) != kLaterDate) {
            exchange.ignoreRange();
        }
    };
}

// Of many small segments, so that the run is well under way when the server starts to misbehave.
Row inMidRun(Row row) {
    row.fileSize = kManySegments;
    row.preference = {.segmentSize = kSegment};
    return row;
}

// A transient failure in mid-run that leaves good partial data, for a file of that name.
Row longName(const char* rowName, std::string fileName) {
    return inMidRun(
        {.name = rowName,
         .server = fromRequest(7, status(500)),
         .ending =
             {.state = FAILED, .code = kErrorHttp, .statusCode = 500, .kept = Kept::TempAndMetaFiles, .resumes = true},
         .fileName = std::move(fileName)});
}

// By a server that names the version by its date alone.
Row replacedInMidRun(const char* rowName, std::size_t afterRequests) {
    return inMidRun({.name = rowName,
                     .server = replacedFrom(afterRequests, kManySegments),
                     .ending = {.state = FAILED, .code = kErrorFileChanged, .statusCode = 200},
                     .names = Names::ByDate});
}

std::string twoByteLetters(std::size_t count) {
    std::string name;
    for (std::size_t i = 0; i < count; ++i) {
        name += "\xc3\xa9";
    }
    return name;
}

const Row kRows[] = {
    {.name = "Healthy", .server = {}, .ending = {.state = COMPLETED, .fetches = 4}},
    inMidRun({.name = "NewVersionInMidRun",
              .server = fromRequest(7, [](Exchange& exchange) { exchange.headers["etag"] = "\"two\""; }),
              .ending = {.state = FAILED, .code = kErrorFileChanged, .statusCode = 206}}),
    // Only a proven change of the file may cost what is on disk: an answer that is not there, or that names no
    // version, proves nothing.
    inMidRun({.name = "Transient500InMidRun",
              .server = fromRequest(7, status(500)),
              .ending = {.state = FAILED,
                         .code = kErrorHttp,
                         .statusCode = 500,
                         .kept = Kept::TempAndMetaFiles,
                         .resumes = true}}),
    inMidRun({.name = "Transient429InMidRun",
              .server = fromRequest(7, status(429)),
              .ending = {.state = FAILED,
                         .code = kErrorHttp,
                         .statusCode = 429,
                         .kept = Kept::TempAndMetaFiles,
                         .resumes = true}}),
    inMidRun({.name = "Transient404InMidRun",
              .server = fromRequest(7, status(404)),
              .ending = {.state = FAILED,
                         .code = kErrorNotFound,
                         .statusCode = 404,
                         .kept = Kept::TempAndMetaFiles,
                         .resumes = true}}),
    inMidRun(
        {.name = "Transient500WithoutETags",
         .server = fetchesFrom(7, status(500)),
         .ending =
             {.state = FAILED, .code = kErrorHttp, .statusCode = 500, .kept = Kept::TempAndMetaFiles, .resumes = true},
         .names = Names::Nothing}),
    // A server that names the version by its date alone, as many static ones do. Whenever the file is replaced, the
    // download gets one version whole or fails, but never joins two.
    replacedInMidRun("ReplacedAfter2RequestsWithADateOnly", 2),
    replacedInMidRun("ReplacedAfter4RequestsWithADateOnly", 4),
    replacedInMidRun("ReplacedAfter7RequestsWithADateOnly", 7),
    // The failure leaves the files as a kill would, and the file is replaced before the next run.
    inMidRun({.name = "ReplacedBeforeAResumeWithADateOnly",
              .server = fetchesFrom(7, status(500)),
              .ending = {.state = FAILED,
                         .code = kErrorHttp,
                         .statusCode = 500,
                         .kept = Kept::TempAndMetaFiles,
                         .startsAfresh = true},
              .names = Names::ByDate,
              .healed = replacedFrom(0, kManySegments)}),
    inMidRun({.name = "NewSizeInMidRun",
              .server = fromRequest(7,
                                    [](Exchange& exchange) {
                                        exchange.isHead() ? exchange.answerWith(200, exchange.content.substr(1))
                                                          : exchange.answerWith(500);
                                    }),
              .ending = {.state = FAILED, .code = kErrorFileChanged, .statusCode = 500},
              .names = Names::Nothing}),
    // The files are made, but the disk takes no more than a part of the file.
    {.name = "StartBeyondAFileSizeLimit",
     .server = {},
     .ending = {.state = STOPPED, .code = kErrorFileSystem, .statusCode = kFileOtherFailure},
     .fileSizeLimit = kFileSize / 2},
    {.name = "StartOfAStreamBeyondAFileSizeLimit",
     .server = [](Exchange& exchange) { exchange.isHead() ? void() : exchange.ignoreRange(); },
     .ending = {.state = STOPPED, .code = kErrorFileSystem, .statusCode = kFileOtherFailure},
     .fileSizeLimit = kFileSize / 2},
    // The same once the run is under way: it waits for room. Of a stream nothing can resume, of ranges what is on disk
    // can.
    {.name = "StreamBeyondAFileSizeLimit",
     .server = {},
     .ending = {.state = PAUSED, .code = kErrorFileSystem, .statusCode = kFileOtherFailure},
     .preference = {.segmentSize = kSegment, .singleStream = true},
     .fileSizeLimit = kFileSize / 2},
    // One segment at a time, so that the first ones are on disk before a write fails.
    {.name = "RangesBeyondAFileSizeLimitInMidRun",
     .server = fileSizeLimitFrom(7, 2 * kSegment),
     .ending = {.state = PAUSED,
                .code = kErrorFileSystem,
                .statusCode = kFileOtherFailure,
                .kept = Kept::TempAndMetaFiles,
                .resumes = true},
     .fileSize = kManySegments,
     .preference = {.segmentSize = kSegment, .threadCount = 1}},
    // Success statuses that bring no file.
    {.name = "Status202", .server = status(202), .ending = {.state = STOPPED, .code = kErrorHttp, .statusCode = 202}},
    {.name = "Status204", .server = status(204), .ending = {.state = STOPPED, .code = kErrorHttp, .statusCode = 204}},
    {.name = "Status204ForAStream",
     .server = status(204),
     .ending = {.state = FAILED, .code = kErrorHttp, .statusCode = 204},
     .preference = {.segmentSize = kSegment, .singleStream = true}},
    {.name = "Empty200AfterAHeadOf1000Bytes",
     .server = [](Exchange& exchange) { exchange.isHead() ? void() : exchange.answerWith(200); },
     .ending = {.state = FAILED, .code = kErrorHttp, .statusCode = 200},
     .fileSize = 1000},
    // The engine asks for the bytes as they are, and never stores them otherwise.
    {.name = "GzipForEverything",
     .server = header("Content-Encoding", "gzip"),
     .ending = {.state = STOPPED, .code = kErrorHttp, .statusCode = 200}},
    {.name = "GzipForAWholeFile",
     .server = header("Content-Encoding", "gzip"),
     .ending = {.state = FAILED, .code = kErrorHttp, .statusCode = 200},
     .preference = {.segmentSize = kSegment, .singleStream = true}},
    inMidRun({.name = "GzipForARangeInMidRun",
              .server = fetchesFrom(7, header("Content-Encoding", "gzip")),
              .ending = {.state = FAILED,
                         .code = kErrorHttp,
                         .statusCode = 206,
                         .kept = Kept::TempAndMetaFiles,
                         .resumes = true}}),
    // Every valid name, up to the 255 bytes that the file system allows.
    longName("Name236Bytes", std::string(236, 'n')),
    longName("Name237Bytes", std::string(237, 'n')),
    longName("Name242Bytes", std::string(242, 'n')),
    longName("Name243Bytes", std::string(243, 'n')),
    longName("Name255Bytes", std::string(255, 'n')),
    longName("Name255BytesOfTwoByteLetters", 'n' + twoByteLetters(127)),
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
     .ending = {.state = PAUSED, .code = kErrorConnection, .statusCode = -4, .mostRequests = 20}},
    {.name = "RedirectLoopForEveryGet",
     .server =
         [](Exchange& exchange) {
             if (!exchange.isHead()) {
                 exchange.answerWith(302);
                 exchange.headers["Location"] = exchange.request.target;
             }
         },
     .ending = {.state = FAILED, .code = kErrorHttp, .statusCode = -2, .mostRequests = 40}},
    {.name = "FailsEveryFetch",
     .server =
         [](Exchange& exchange) {
             if (exchange.isFetch()) {
                 exchange.answerWith(503);
             }
         },
     .ending =
         {.state = PAUSED, .code = kErrorHttp, .statusCode = 503, .kept = Kept::TempAndMetaFiles, .mostRequests = 60},
     .fileSize = kManySegments,
     .preference = {.segmentSize = kSegment}},
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class AgainstAMisbehavingServer : public DownloadTest, public testing::WithParamInterface<Row> {};

TEST_P(AgainstAMisbehavingServer, EndsAsItsRowSays) {
    const Row& row = GetParam();
    const Ending& ending = row.ending;
    MisbehavingServer server(noise(row.fileSize), row.server, row.names, row.healed);
    const std::string& content = server.files().content();
    DLEParams params = paramsFor(server.files().url());
    params.targetFileName = row.fileName;
    params.preference = row.preference;

    const Outcome outcome = [&] {
        const FileSizeLimit limit(row.fileSizeLimit);
        return download(params);
    }();

    EXPECT_EQ(outcome.started, ending.state == STOPPED ? DLE_FAILED : DLE_OK);
    EXPECT_EQ(outcome.state, ending.state) << outcome.error.errorMessage;
    EXPECT_EQ(outcome.error.errorCode, ending.code);
    EXPECT_EQ(outcome.error.statusCode, ending.statusCode);
    if (ending.mostRequests) {
        EXPECT_LE(server.files().requests().size(), *ending.mostRequests);
    }
    if (ending.state == COMPLETED) {
        EXPECT_TRUE(holdsOnly(content, row.fileName));
        EXPECT_EQ(server.files().fetchCount(), ending.fetches);
        return;
    }
    const std::set<std::string> left = namesIn(m_folder);
    EXPECT_EQ(left.size(), static_cast<std::size_t>(ending.kept)) << testing::PrintToString(left);
    EXPECT_FALSE(left.contains(row.fileName));
    if (ending.kept == Kept::Nothing) {
        EXPECT_FALSE(std::filesystem::exists(m_folder));
    }
    if (!ending.resumes && !ending.startsAfresh) {
        return;
    }

    server.heal();
    const std::size_t firstRequest = server.files().requests().size();
    const Outcome resumed = download(params);

    EXPECT_EQ(resumed.state, COMPLETED) << resumed.error.errorMessage;
    EXPECT_TRUE(holdsOnly(ending.startsAfresh ? noise(row.fileSize, kSecondVersion) : content, row.fileName));
    const auto ranges = server.files().fetchedRanges(firstRequest);
    const std::uint64_t fetched =
        std::accumulate(ranges.begin(), ranges.end(), std::uint64_t{0},
                        [](std::uint64_t sum, const ByteRange& range) { return sum + range.size; });
    if (ending.resumes) {
        EXPECT_LT(fetched, content.size()) << "the kept bytes were fetched again";
    } else {
        EXPECT_EQ(fetched, content.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Download, AgainstAMisbehavingServer, testing::ValuesIn(kRows), kRowName);

}  // namespace
}  // namespace brakk::test
