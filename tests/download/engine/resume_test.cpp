#include <signal.h>
#include <spawn.h>
#include <sys/sem.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <gmock/gmock.h>

#include "download/engine/download_fixture.h"
#include "download/engine/engine_log.h"
#include "support/eventually.h"

namespace brakk::test {
namespace {

using enum DownloadState;
using namespace std::string_literals;

constexpr std::size_t kFileSize = 3 * kSegment + 100;

constexpr const char* kDate = "Sun, 06 Nov 1994 08:49:37 GMT";

// Without an ETag, the date goes where the ETag would be.
TEST_F(DownloadTest, MetaFileHasItsFormatByteForByte) {
    for (const auto& [byDateOnly, version] :
         {std::pair{false, "\"one\""}, std::pair{true, "Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT"}}) {
        const FileServer server(noise(2 * kSegment), [this, byDateOnly](Exchange& exchange) {
            if (byDateOnly) {
                exchange.headers.erase("etag");
                exchange.headers["Last-Modified"] = kDate;
            }
            if (exchange.isFetch() && exchange.range->start != 0) {
                EXPECT_TRUE(support::eventually([this] { return readRecords(1).front() != 0; }));
                exchange.answerWith(403);
            }
        });
        FileDownloadManager manager;
        DLEParams params = paramsFor(server.url());
        params.preference.threadCount = 1;
        ASSERT_TRUE(begin(manager, params));

        const std::string expected = "Velto_Download_001               65536\n" + std::string(2 * 21, '\0') +
                                     "<headers>@START@DOWNLOAD_START_ADDRESS{|}0@END@@START@ETAG{|}" + version +
                                     "@END@@START@FILE_SIZE{|}131072@END@@START@NO_Of_BYTES_TO_DOWNLOAD{|}131072@END@"
                                     "@START@SEGMENT_SIZE{|}65536@END@@START@SERVER_PATH{|}" +
                                     server.url() + "@END@</headers>";
        ASSERT_EQ(awaitEnd(manager), FAILED);
        EXPECT_EQ(support::readFile(inFolder(kMetaName)), expected);
        std::filesystem::remove_all(m_folder);
    }
}

TEST_F(DownloadTest, MetaFileHeadersAreReadDefensively) {
    const struct {
        std::string content;
        std::optional<MetaHeaders> headers;
    } rows[] = {
        {"\0\0<headers>@START@A{|}x{|}<y>@END@@START@junk@END@@START@B{|}@END@</headers>"s,
         MetaHeaders{{"A", "x{|}<y>"}, {"B", ""}}},
        {"<headers>@START@A{|}1@END@@END@@START@B{|}2@END@</headers>", MetaHeaders{{"A", "1"}}},
        {"<headers>@START@END@</headers>", MetaHeaders{}},
        {"<headers>@START@A{|}1@END@", std::nullopt},
        {"</headers><headers>", std::nullopt},
        {"<headers>\0</headers>"s, std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows) {
        support::writeFile(inFolder(kMetaName), row.content);
        ZOLTDFileManager meta;
        ASSERT_TRUE(meta.init(inFolder(kMetaName)));
        EXPECT_EQ(meta.readHeaders(), row.headers) << row.content;
    }
}

std::string record(std::uint64_t bytes) {
    const std::string digits = std::to_string(bytes);
    return std::string(20 - digits.size(), ' ') + digits + '\n';
}

// A kill can tear the write of a record where it crosses a page: the first part new, the rest as it was.
std::string torn(std::uint64_t newer, std::uint64_t older, std::size_t atPageBoundary) {
    return record(newer).substr(0, atPageBoundary) + record(older).substr(atPageBoundary);
}

TEST_F(DownloadTest, MetaFileRecordsVouchForNoMoreThanWasWritten) {
    // Record 3119 crosses the boundary at 65536 after 19 of its bytes, 2144 the one at 45056 after 14, 194 the one at
    // 4096 after 4.
    const struct {
        std::uint32_t index;
        std::string bytes;
        std::uint64_t trusted;
    } rows[] = {
        {3, record(524288), 524288},
        {3, record(0), 0},
        {3, "        524288      \n", 0},
        {3, record(524288).substr(0, 20) + '\0', 0},
        {3, std::string(21, ' '), 0},
        {3119, torn(524288, 262149, 19), 524280},
        {3119, record(65536), 65530},
        {2144, record(524288), 0},
        {2144, record(5), 0},
        {194, torn(1048576, 65536, 4), 0},
    };
    for (const auto& row : rows) {
        support::writeFile(inFolder(kMetaName), std::string(18 + 21 * row.index, ' ') + row.bytes + "<headers>");
        ZOLTDFileManager meta;
        ASSERT_TRUE(meta.init(inFolder(kMetaName)));
        EXPECT_EQ(meta.readSegmentRecord(row.index), row.trusted) << row.index << ' ' << row.bytes;
    }
}

// The files of an interrupted download, as a test wants them to have been left.
struct Leftovers {
    std::vector<std::uint32_t> records = {kSegment, 1000, 0, 100};
    MetaHeaders changedHeaders;
    std::string magic;
    std::optional<std::size_t> tempSize = kFileSize;
};

class Resume : public DownloadTest {
protected:
    // Only the recorded bytes of the temp file are right.
    void leave(const Leftovers& leftovers) {
        support::writeFile(inFolder(kMetaName), "");
        ZOLTDFileManager meta;
        ASSERT_TRUE(meta.init(inFolder(kMetaName)) && meta.writeZOLTDMetaInfoString());
        MetaHeaders headers = leftovers.changedHeaders;
        headers.insert({{"ETAG", "\"one\""},
                        {"SERVER_PATH", m_server.url()},
                        {"FILE_SIZE", std::to_string(kFileSize)},
                        {"NO_Of_BYTES_TO_DOWNLOAD", std::to_string(kFileSize)},
                        {"SEGMENT_SIZE", std::to_string(kSegment)},
                        {"DOWNLOAD_START_ADDRESS", "0"}});
        ASSERT_TRUE(meta.writeHeaders(headers, kFileSize / kSegment));

        std::string temp(kFileSize, '\0');
        for (std::uint32_t index = 0; const std::uint32_t record : leftovers.records) {
            ASSERT_TRUE(meta.writeSegmentRecord(index, record));
            const std::size_t start = index++ * kSegment;
            m_server.content().copy(&temp[start], record <= kSegment ? record : 0, start);
        }
        std::fstream(inFolder(kMetaName)) << leftovers.magic;
        if (leftovers.tempSize) {
            temp.resize(*leftovers.tempSize);
            support::writeFile(inFolder(kTempName), temp);
        }
    }

    const FileServer m_server{noise(kFileSize)};
};

const std::vector<ByteRange> kEverything = {
    {0, kSegment}, {kSegment, kSegment}, {2 * kSegment, kSegment}, {3 * kSegment, 100}};

struct ResumeCase {
    const char* name;
    Leftovers leftovers;
    std::vector<ByteRange> fetched = kEverything;
    bool resumeAllowed = true;
    std::size_t bufferBytes = EngineLimits().bufferBytes;
};

const ResumeCase kResumeCases[] = {
    {.name = "WholeAndPartialSegments", .fetched = {{kSegment + 1000, kSegment - 1000}, {2 * kSegment, kSegment}}},
    {.name = "EverythingOnDisk", .leftovers = {.records = {kSegment, kSegment, kSegment, 100}}, .fetched = {}},
    {.name = "OversizedRecords",
     .leftovers = {.records = {kSegment + 1, kSegment, kSegment, 101}},
     .fetched = {{0, kSegment}, {3 * kSegment, 100}}},
    {.name = "OtherETag", .leftovers = {.changedHeaders = {{"ETAG", "\"old\""}}}},
    {.name = "OtherUrl", .leftovers = {.changedHeaders = {{"SERVER_PATH", "http://elsewhere/a.bin"}}}},
    {.name = "OtherFileSize", .leftovers = {.changedHeaders = {{"FILE_SIZE", "5"}}}},
    {.name = "OtherSegmentSize", .leftovers = {.changedHeaders = {{"SEGMENT_SIZE", "65536x"}}}},
    {.name = "OtherByteCount", .leftovers = {.changedHeaders = {{"NO_Of_BYTES_TO_DOWNLOAD", "5"}}}},
    {.name = "OtherStart", .leftovers = {.changedHeaders = {{"DOWNLOAD_START_ADDRESS", "5"}}}},
    {.name = "OtherFormatVersion", .leftovers = {.magic = "Velto_Download_002"}},
    {.name = "TempFileCutShort", .leftovers = {.tempSize = 10}},
    {.name = "TempFileTooLong", .leftovers = {.tempSize = kFileSize + 1}},
    {.name = "TempFileGone", .leftovers = {.tempSize = std::nullopt}},
    {.name = "NotAllowed", .resumeAllowed = false},
    // A partial segment is read back only when its job runs, so memory for two is enough for any number.
    {.name = "MemoryForTwoSegments",
     .leftovers = {.records = {kSegment, 1000, 1000, 0}},
     .fetched = {{kSegment + 1000, kSegment - 1000}, {2 * kSegment + 1000, kSegment - 1000}, {3 * kSegment, 100}},
     .bufferBytes = 2 * kSegment},
};

class ResumeFrom : public Resume, public testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeFrom, FetchesJustWhatCannotBeTrusted) {
    const ResumeCase& row = GetParam();
    leave(row.leftovers);
    DLEParams params = paramsFor(m_server.url());
    params.resumeAllowed = row.resumeAllowed;
    FileDownloadManager manager({.bufferBytes = row.bufferBytes});

    ASSERT_TRUE(begin(manager, params));

    EXPECT_EQ(awaitEnd(manager), COMPLETED);
    EXPECT_TRUE(holdsOnly(m_server.content()));
    EXPECT_EQ(m_server.fetchedRanges(), row.fetched);
    EXPECT_EQ(manager.data().status().progress().downloadedBytes, kFileSize);
}

INSTANTIATE_TEST_SUITE_P(Download, ResumeFrom, testing::ValuesIn(kResumeCases), kRowName);

TEST_F(Resume, TellsVersionsApartByTheETagOfAGetWhenTheHeadHasNone) {
    const FileServer server(m_server.content(), [](Exchange& exchange) {
        if (exchange.isHead()) {
            exchange.headers.erase("etag");
        }
    });
    for (const auto& [storedETag, resumes] : {std::pair{"\"one\"", true}, std::pair{"\"old\"", false}}) {
        leave({.changedHeaders = {{"SERVER_PATH", server.url()}, {"ETAG", storedETag}}});
        DLEParams params = paramsFor(server.url());
        params.resumeAllowed = true;
        const std::size_t firstRequest = server.requests().size();

        EXPECT_EQ(download(params).state, COMPLETED);

        EXPECT_TRUE(holdsOnly(server.content()));
        EXPECT_EQ(server.fetchedRanges(firstRequest) != kEverything, resumes) << storedETag;
        std::filesystem::remove(inFolder(kFinalName));
    }
}

TEST_F(Resume, TellsVersionsApartByTheirDatesWhenTheServerHasNoETags) {
    const FileServer server(m_server.content(), [](Exchange& exchange) {
        exchange.headers.erase("etag");
        exchange.headers["Last-Modified"] = kDate;
    });
    const struct {
        const char* stored;
        bool resumes;
    } rows[] = {
        {"Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT", true},
        {"", true},  // as it was written before dates were kept
        {"Last-Modified: Mon, 07 Nov 1994 10:00:00 GMT", false},
        {"\"one\"", false},
    };
    for (const auto& row : rows) {
        leave({.changedHeaders = {{"SERVER_PATH", server.url()}, {"ETAG", row.stored}}});
        DLEParams params = paramsFor(server.url());
        const std::size_t firstRequest = server.requests().size();

        EXPECT_EQ(download(params).state, COMPLETED);

        EXPECT_TRUE(holdsOnly(server.content()));
        EXPECT_EQ(server.fetchedRanges(firstRequest) != kEverything, row.resumes) << row.stored;
        for (const auto& request : server.requests()) {
            if (request.index >= firstRequest && rangeOf(request)) {
                EXPECT_EQ(request.header("If-Range"), kDate);
            }
        }
        std::filesystem::remove(inFolder(kFinalName));
    }
}

// Such a failure says nothing of ranges, and going on as a stream would discard what is on disk.
TEST_F(Resume, AProbeThatFailsKeepsWhatIsOnDisk) {
    std::atomic<bool> healthy = false;
    const FileServer server(m_server.content(), [&](Exchange& exchange) {
        if (!healthy && !exchange.isHead()) {
            exchange.answerWith(500);
        }
    });
    leave({.changedHeaders = {{"SERVER_PATH", server.url()}}});
    const DLEParams params = paramsFor(server.url());

    const Outcome failed = download(params);

    EXPECT_EQ(failed.error.errorCode, kErrorHttp);
    EXPECT_EQ(failed.error.statusCode, 500);
    healthy = true;
    const std::size_t firstRequest = server.requests().size();
    EXPECT_EQ(download(params).state, COMPLETED);
    EXPECT_TRUE(holdsOnly(server.content()));
    EXPECT_EQ(server.fetchedRanges(firstRequest),
              (std::vector<ByteRange>{{kSegment + 1000, kSegment - 1000}, {2 * kSegment, kSegment}}));
}

TEST_F(Resume, ARunThatKeepsNoMetaFileRemovesTheOldOneFirst) {
    const FileServer silent(noise(kFileSize), [](Exchange& exchange) {
        exchange.sendHead = !exchange.isFetch();
        exchange.stallAfterwards = exchange.isFetch();
    });
    for (const bool singleStream : {true, false}) {
        leave({});
        DLEParams params = paramsFor(silent.url());
        params.preference.singleStream = singleStream;
        params.resumeAllowed = singleStream;
        FileDownloadManager manager;
        ASSERT_TRUE(begin(manager, params));
        EXPECT_EQ(namesIn(m_folder), std::set<std::string>{kTempName});
    }
}

TEST_F(Resume, WithNothingLeftToFetchDoesNotLeaveTheNextStartWithoutThreads) {
    leave({.records = {kSegment, kSegment, kSegment, 100}});
    FileDownloadManager manager;
    ASSERT_TRUE(begin(manager, paramsFor(m_server.url())));
    ASSERT_EQ(awaitEnd(manager), COMPLETED);
    std::filesystem::remove(inFolder(kFinalName));

    ASSERT_EQ(manager.start(), DLE_OK);

    EXPECT_EQ(awaitEnd(manager), COMPLETED);
    EXPECT_TRUE(holdsOnly(m_server.content()));
}

class BenchProcess {
public:
    BenchProcess(std::string url, std::string folder) {
        std::string program = DOWNLOAD_BENCH_PATH;
        char* const arguments[] = {program.data(), url.data(), folder.data(), nullptr};
        if (posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
            throw std::runtime_error("cannot start " + program);
        }
    }
    ~BenchProcess() {
        if (m_pid != 0) {
            kill(m_pid, SIGKILL);
            wait();
        }
    }

    int wait() {
        int status = 0;
        waitpid(std::exchange(m_pid, 0), &status, 0);
        return status;
    }

private:
    pid_t m_pid = 0;
};

TEST_F(DownloadTest, SurvivesBeingKilledAtRandomMoments) {
    constexpr std::uint32_t kSegments = 8;
    constexpr int kKills = 6;
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    // Until the last run each fetch stalls part of the way, so that every kill finds work in progress.
    std::atomic<std::size_t> allowance = 0;
    const FileServer server(noise(kSegments * kDefaultSegmentSize), [&](Exchange& exchange) {
        if (exchange.isFetch() && exchange.body.size() > allowance) {
            exchange.body = exchange.body.substr(0, allowance);
            exchange.stallAfterwards = true;
        }
    });

    for (int run = 0; run <= kKills; ++run) {
        const auto records = readRecords(kSegments);
        const std::size_t firstRequest = server.requests().size();
        const int fetchesBefore = server.fetchCount();
        allowance = run < kKills ? kDefaultSegmentSize / (kKills + 1) : kDefaultSegmentSize;
        {
            BenchProcess process(server.url(), m_folder);
            if (run == kKills) {
                EXPECT_THAT(records, testing::Contains(testing::Gt(0U)));
                EXPECT_EQ(process.wait(), 0);
            } else if (run % 2 == 0) {
                const int fetches = std::uniform_int_distribution(1, 4)(random);
                ASSERT_TRUE(support::eventually([&] { return server.fetchCount() >= fetchesBefore + fetches; }));
            } else {
                const std::size_t segment = std::uniform_int_distribution(0, 3)(random);
                ASSERT_TRUE(support::eventually([&] { return readRecords(kSegments)[segment] > records[segment]; }));
            }
        }
        for (const ByteRange& range : server.fetchedRanges(firstRequest)) {
            EXPECT_EQ(range.start % kDefaultSegmentSize, records[range.start / kDefaultSegmentSize]) << "run " << run;
        }
    }
    EXPECT_TRUE(holdsOnly(server.content()));

    // The killed processes still count as users of the log's lock, so nobody else would ever remove it.
    constexpr int kLogLockProject = 11;
    shutdownEngineLogger();
    semctl(semget(ftok(logPath().c_str(), kLogLockProject), 0, 0), 0, IPC_RMID);
}

}  // namespace
}  // namespace brakk::test
