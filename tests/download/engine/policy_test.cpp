// The decisions that need no network: ranges, versions, statuses, retries and the thread count.
#include <cerrno>
#include <limits>

#include <gmock/gmock.h>

#include "download/engine/byte_range.h"
#include "download/engine/disk_space.h"
#include "download/engine/error_lists.h"
#include "download/engine/file_version.h"
#include "download/engine/http_errors.h"
#include "download/engine/thread_count_controller.h"
#include "support/temp_dir.h"

namespace brakk {
namespace {

using enum DownloadErrorType;
using enum ErrorAction;

constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();

TEST(Ranges, APartMustLieInsideTheFile) {
    EXPECT_EQ(resolvePart({900, 100}, 1000), (ByteRange{900, 100}));
    EXPECT_EQ(resolvePart({900, 101}, 1000), std::nullopt);
    EXPECT_EQ(resolvePart({1000, 0}, 1000), std::nullopt);
    EXPECT_EQ(resolvePart({10, kHuge - 5}, 1000), std::nullopt);
}

TEST(Ranges, SegmentsLieBeyondFourGibibytesToo) {
    const ByteRange part{7, (std::uint64_t{5} << 30) + 1};
    EXPECT_EQ(segmentCount(part, 1 << 20), 5121U);
    EXPECT_EQ(segmentRange(part, 1 << 20, 5120), (ByteRange{part.last(), 1}));
}

TEST(Ranges, AResponseMustNameTheBytesThatWereAskedFor) {
    using enum RangeVerdict;
    const struct {
        RangeResponse response;
        RangeVerdict verdict;
        ByteRange asked{100, 100};
    } rows[] = {
        {{206, "bytes 100-199/1000"}, Matches},
        {{206, "Bytes 100-199/*"}, Matches},
        {{206, "bytes 100-150/1000"}, Short},
        {{206, "bytes 100-200/1000"}, Wrong},
        {{206, "bytes 0-99/1000"}, Wrong},
        {{206, "bytes 100-199/1001"}, Wrong},
        {{206, "bytes 100-99/1000"}, Wrong},
        {{206, "bytes 100-199/"}, Wrong},
        {{206, "bytes -99/1000"}, Wrong, {0, 100}},
        {{206, "bytes 0-18446744073709551615/1000"}, Wrong, {0, 100}},
        {{206, "bytes 100-199/1000", "1000"}, Wrong},
        {{206, ""}, Wrong},
        {{204, "bytes 100-199/1000"}, Wrong},
        {{200, "bytes 100-199/1000", "100"}, Wrong},
        {{200, "", "1000"}, Matches, {0, 1000}},
        {{200, "", "999"}, Wrong, {0, 1000}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(judgeRangeResponse(row.response, row.asked, 1000), row.verdict)
            << row.response.status << ' ' << row.response.contentRange;
    }
}

TEST(Versions, AreToldApartByTheirETagsElseByTheirDates) {
    constexpr const char* kDate = "Sun, 06 Nov 1994 08:49:37 GMT";
    constexpr const char* kOtherDate = "Mon, 07 Nov 1994 10:00:00 GMT";
    const struct {
        FileVersion known;
        FileVersion answer;
        bool other;
    } rows[] = {
        {{"\"a\"", kDate}, {"\"b\"", kDate}, true}, {{"\"a\"", kDate}, {"\"a\"", kOtherDate}, false},
        {{"\"a\"", kDate}, {"", kOtherDate}, true}, {{"", kDate}, {"\"a\"", kOtherDate}, true},
        {{"", kDate}, {"", kDate}, false},          {{"", kDate}, {"", ""}, false},
        {{"\"a\"", ""}, {"", kDate}, false},        {{"", ""}, {"\"b\"", kOtherDate}, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(isOtherVersion(row.known, row.answer), row.other)
            << row.known.etag << row.known.lastModified << " / " << row.answer.etag << row.answer.lastModified;
    }
}

TEST(Versions, AskForARangeOnlyOfTheVersionThatTheyName) {
    constexpr const char* kDate = "Sun, 06 Nov 1994 08:49:37 GMT";
    EXPECT_EQ(ifRangeFor({"\"a\"", kDate}), "\"a\"");
    EXPECT_EQ(ifRangeFor({"", kDate}), kDate);
    EXPECT_EQ(ifRangeFor({"W/\"a\"", kDate}), "");
    EXPECT_EQ(ifRangeFor({}), "");

    FileVersion known{"", kDate};
    learnFrom(known, {"\"a\"", "Mon, 07 Nov 1994 10:00:00 GMT"});
    EXPECT_EQ(known, (FileVersion{"\"a\"", kDate}));
}

// A reader that knows only ETags compares the slot with the server's ETag, so a date must never read as one.
TEST(Versions, KeepTheirDateInTheMetaFileWhereNoETagCanBe) {
    constexpr const char* kDate = "Sun, 06 Nov 1994 08:49:37 GMT";
    const std::string dated = versionRecord({"", kDate});
    EXPECT_EQ(dated, std::string("Last-Modified: ") + kDate);
    EXPECT_EQ(versionRecord({"\"a\"", kDate}), "\"a\"");
    EXPECT_EQ(versionRecord({}), "");

    EXPECT_TRUE(matchesVersionRecord(dated, {"", kDate}));
    EXPECT_FALSE(matchesVersionRecord(dated, {"", "Mon, 07 Nov 1994 10:00:00 GMT"}));
    EXPECT_FALSE(matchesVersionRecord(dated, {"\"a\"", kDate}));
    EXPECT_FALSE(matchesVersionRecord("\"a\"", {"", kDate}));
    // Written before dates were kept.
    EXPECT_TRUE(matchesVersionRecord("", {"", kDate}));
    EXPECT_FALSE(matchesVersionRecord("", {"\"a\"", kDate}));
}

TEST(Statuses, DependOnTheModeOfTheDownload) {
    const struct {
        int status;
        DownloadErrorType segmented;
        DownloadErrorType singleStream;
        DownloadErrorType noRetrial = ERROR_HTTP_FATAL;
    } rows[] = {
        {204, ERROR_HTTP_FATAL, ERROR_HTTP_FATAL},
        {206, ERROR_NONE, ERROR_NONE, ERROR_NONE},
        {207, ERROR_HTTP_FATAL, ERROR_HTTP_FATAL},
        {407, ERROR_HTTP_PROXY_AUTH, ERROR_HTTP_PROXY_AUTH, ERROR_HTTP_PROXY_AUTH},
        {408, http_timeout_error, http_backoff_error},
        {429, ERROR_HTTP_FATAL, http_backoff_error},
        {504, ERROR_HTTP_INTERMITTENT, http_backoff_error},
    };
    for (const auto& row : rows) {
        platform::HttpResponseHead head;
        head.status = row.status;
        head.fields.set("Retry-After", "Fri, 31 Dec 2100 23:59:59 GMT");
        const auto typeWith = [&](const EnginePreferences& preferences) {
            return mapHttpStatus(head, preferences).value_or(DownloadErrorRecord()).type;
        };
        EXPECT_EQ(typeWith({}), row.segmented) << row.status;
        EXPECT_EQ(typeWith({.singleStream = true}), row.singleStream) << row.status;
        EXPECT_EQ(typeWith({.singleStream = true, .noRetrial = true}), row.noRetrial) << row.status;
    }
}

TEST(ErrorPolicy, TransportFailuresEndInTheirClientCodes) {
    const struct {
        platform::CurlResult result;
        ErrorCode code;
        ErrorAction action;
    } rows[] = {
        {{CURLE_COULDNT_RESOLVE_HOST}, kErrorServerUnreachable, ACTION_PAUSE},
        {{CURLE_COULDNT_RESOLVE_PROXY}, kErrorServerUnreachable, ACTION_PAUSE},
        {{CURLE_COULDNT_CONNECT, EHOSTUNREACH}, kErrorServerUnreachable, ACTION_PAUSE},
        {{CURLE_RECV_ERROR, ECONNRESET}, kErrorConnection, ACTION_RETRY},
        {{CURLE_UNSUPPORTED_PROTOCOL}, kErrorHttp, ACTION_RETRY},
        {{CURLE_PEER_FAILED_VERIFICATION}, kErrorHttp, ACTION_FATAL},
        {{CURLE_OUT_OF_MEMORY}, kErrorHttp, ACTION_FATAL},
    };
    for (const auto& row : rows) {
        ErrorManager policy;
        EXPECT_EQ(policy.processError(mapTransferError(row.result, {})), row.action) << row.result.code;
        EXPECT_EQ(policy.getError().errorCode, row.code) << row.result.code;
        EXPECT_EQ(policy.getError().recoverable, row.action != ACTION_FATAL) << row.result.code;
    }
}

TEST(ErrorPolicy, RetriesTwelveTimesInARow) {
    ErrorManager policy;
    const auto retries = [&](int limit) {
        int count = 0;
        while (count < limit && policy.processError({.type = ERROR_HTTP_INTERMITTENT}) == ACTION_RETRY) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(retries(100), 12);
    EXPECT_EQ(retries(11), 11);
    policy.resetIntermittentErrors();
    EXPECT_EQ(retries(100), 12);
}

TEST(ErrorPolicy, BacksOffLongerEachTimeAndAtLeastAsLongAsAsked) {
    ErrorManager policy;
    const auto waitAfter = [&](std::uint32_t retryAfter) {
        EXPECT_EQ(policy.processError({.type = http_backoff_error, .retryAfterSeconds = retryAfter}),
                  ACTION_RETRY_AFTER_WAIT);
        return policy.getError().waitSeconds;
    };
    EXPECT_THAT(waitAfter(5), testing::AllOf(testing::Ge(10U), testing::Le(14U)));
    EXPECT_THAT(waitAfter(20), testing::AllOf(testing::Ge(30U), testing::Le(39U)));
    EXPECT_EQ(policy.processError({.type = http_backoff_error}), ACTION_PAUSE);
    EXPECT_EQ(waitAfter(20), 20U);
}

TEST(ErrorPolicy, WaitsLongerAfterEachFailureInARowUpToASecondOfTicks) {
    using std::chrono::milliseconds;
    const std::pair<std::uint32_t, milliseconds> rows[] = {
        {0, milliseconds(10)},  {1, milliseconds(10)},   {2, milliseconds(20)},    {3, milliseconds(40)},
        {7, milliseconds(640)}, {8, milliseconds(1000)}, {40, milliseconds(1000)},
    };
    for (const auto& [failures, wait] : rows) {
        EXPECT_EQ(delayBeforeRetry(failures, milliseconds(10)), wait) << failures;
    }
}

TEST(ErrorPolicy, ForgetsTheIntermittentFailuresThatDataHasOvertaken) {
    ErrorLists lists;
    for (int failure = 0; failure < 20; ++failure) {
        lists.addError({.type = ERROR_HTTP_CONNECTION_ERR});
    }
    lists.resetIntermittentErrors();
    lists.addError({.type = ERROR_HTTP_CONNECTION_ERR});
    EXPECT_EQ(lists.processNextError().error.action, ACTION_RETRY);
}

TEST(ErrorPolicy, TakesTheLowestTypeFirstAndStopsAtTheRecordThatEndsTheDownload) {
    ErrorLists lists;
    lists.addError({.type = ERROR_HTTP_INTERMITTENT});
    lists.addError({.type = ERROR_FILE_SYSTEM, .statusCode = kFileOtherFailure});
    lists.addError({.type = ERROR_FILE_SYSTEM, .statusCode = EACCES});

    const ErrorStruct first = lists.processNextError().error;
    EXPECT_EQ(first.errorCode, kErrorFileSystem);
    EXPECT_FALSE(first.recoverable);
    EXPECT_EQ(lists.processNextError().type, ERROR_HTTP_INTERMITTENT);
    EXPECT_EQ(lists.processNextError().error.action, ACTION_NONE);
}

TEST(ErrorPolicy, BlamesTheDiskOnlyWhenItLacksRoom) {
    const support::TempDir folder;
    EXPECT_EQ(ErrorManager::handleFileException(folder / "not/yet/there", 1), kFileOtherFailure);
    EXPECT_EQ(ErrorManager::handleFileException(folder / "not/yet/there", kHuge), kFileNoRoom);
}

class Controller : public testing::Test {
protected:
    using enum ThreadControlDecision;

    void runAt(std::uint64_t kilobytesPerSecond, int seconds) {
        for (int second = 0; second < seconds; ++second) {
            m_controller.sample(++m_now, m_bytes += kilobytesPerSecond * 1000);
        }
    }
    // Long enough for both windows to hold nothing else.
    std::optional<ThreadControlDecision> decideAt(std::uint64_t kilobytesPerSecond, std::size_t queuedWrites = 0) {
        runAt(kilobytesPerSecond, 17);
        return m_controller.decide(queuedWrites);
    }

    ThreadCountController m_controller;
    std::chrono::seconds m_now{};
    std::uint64_t m_bytes = 0;
};

TEST_F(Controller, ClimbsWhileItPaysAndProbesInTurnsWhenNothingMoves) {
    const struct {
        std::uint64_t throughput;
        ThreadControlDecision decision;
        const char* state;
    } steps[] = {
        {1000, EXCITE, "EXCITE"}, {1101, EXCITE, "EXCITE"},                               // just over a tenth more
        {1211, NOP, "NOP"},                                                               // a tenth exactly
        {1211, NOP, "NOP"},       {1211, DAMP, "PROBE_DAMP"},     {1140, EXCITE, "NOP"},  // a twentieth counts
        {1140, NOP, "NOP"},       {1140, EXCITE, "PROBE_EXCITE"}, {1140, DAMP, "NOP"},   {900, DAMP, "DAMP"},
        {900, DAMP, "DAMP"},      {700, EXCITE, "EXCITE"},        {500, DAMP, "DAMP"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(decideAt(step.throughput), step.decision) << "step " << &step - steps;
        EXPECT_EQ(m_controller.report().state, step.state) << "step " << &step - steps;
    }
}

TEST_F(Controller, DecidesNothingWhileUnsteadyUnlessWritesPileUp) {
    ASSERT_EQ(decideAt(1000, 500), EXCITE);
    runAt(9000, 4);
    EXPECT_EQ(m_controller.decide(500), std::nullopt);
    EXPECT_EQ(m_controller.report().previousMean, 1000U);
    EXPECT_EQ(m_controller.decide(501), DAMP);
}

}  // namespace
}  // namespace brakk
