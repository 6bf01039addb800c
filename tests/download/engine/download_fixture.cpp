#include "download/engine/download_fixture.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "download/engine/engine_log.h"

namespace brakk::test {
namespace {

constexpr std::chrono::seconds kLongerThanAnyTest{120};

class PrivateEnvironment : public testing::Environment {
    void SetUp() override {
        setenv("HOME", m_home.emplace().path().c_str(), 1);
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
            unsetenv(name);
        }
    }
    void TearDown() override {
        shutdownEngineLogger();
        m_home.reset();
    }

    std::optional<support::TempDir> m_home;
};

const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new PrivateEnvironment);

}  // namespace

std::string noise(std::size_t size, unsigned seed) {
    std::mt19937_64 generator(seed);
    std::string bytes(size, '\0');
    for (std::size_t at = 0; at < size; at += sizeof(std::uint64_t)) {
        const std::uint64_t word = generator();
        std::memcpy(&bytes[at], &word, std::min(sizeof word, size - at));
    }
    return bytes;
}

std::string logPath() {
    return userHomeFolder() + "/Library/Logs/Zephyra/BREM/VeltoDownload/DLM.log";
}

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code missingIsEmpty;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missingIsEmpty)) {
        names.insert(entry.path().filename());
    }
    return names;
}

std::optional<ByteRange> rangeOf(const support::RawRequest& request) {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    if (std::sscanf(request.header("Range").value_or("").c_str(), "bytes=%" SCNu64 "-%" SCNu64, &first, &last) != 2) {
        return std::nullopt;
    }
    return ByteRange{first, last - first + 1};
}

void Exchange::serve(std::string_view file) {
    content = file;
    if (!range) {
        ignoreRange();
        return;
    }
    answerWith(206, file.substr(std::min<std::size_t>(range->start, file.size()), range->size));
    headers["Content-Range"] = "bytes " + std::to_string(range->start) + '-' + std::to_string(range->last()) + '/' +
                               std::to_string(file.size());
}

void Exchange::answerWith(int newStatus, std::string_view newBody) {
    status = newStatus;
    body = newBody;
    headers["Content-Length"] = std::to_string(body.size());
    headers.erase("Content-Range");
}

FileServer::FileServer(std::string content, Tamper tamper)
    : m_content(std::move(content)),
      m_tamper(std::move(tamper)),
      m_server([this](const auto& request, auto& connection) { serve(request, connection); }) {}

std::vector<ByteRange> FileServer::fetchedRanges(std::size_t firstRequest) const {
    std::vector<ByteRange> ranges;
    for (const auto& request : requests()) {
        if (const auto range = rangeOf(request); request.index >= firstRequest && range && range->size != 2) {
            ranges.push_back(*range);
        }
    }
    std::ranges::stable_sort(ranges, {}, &ByteRange::start);
    return ranges;
}

void FileServer::serve(const support::RawRequest& request, support::RawConnection& connection) {
    Exchange exchange{
        .request = request, .range = rangeOf(request), .headers = {{"etag", "\"one\""}, {"Connection", "close"}}};
    if (!exchange.isHead() && !exchange.isProbe()) {
        exchange.fetch = m_fetches++;
    }
    exchange.serve(m_content);
    if (m_tamper) {
        m_tamper(exchange);
    }
    if (exchange.sendHead) {
        connection.write(support::rawHead(exchange.status, {exchange.headers.begin(), exchange.headers.end()}));
        connection.write(exchange.isHead() ? "" : exchange.body);
    }
    if (exchange.stallAfterwards) {
        connection.stall();
    }
}

Outcome download(const DLEParams& params) {
    FileDownloader downloader;
    Outcome outcome;
    EXPECT_EQ(downloader.init(params), DLE_OK);
    outcome.started = downloader.start();
    outcome.state = downloader.waitUntilEnded(kLongerThanAnyTest);
    downloader.getError(outcome.error);
    DownloadProgress progress;
    downloader.getProgress(progress);
    outcome.downloadedBytes = progress.downloadedBytes;
    return outcome;
}

DLEParams DownloadTest::paramsFor(const std::string& url) const {
    return {.serverFullPath = url, .targetFolder = m_folder, .preference = {.segmentSize = kSegment}};
}

testing::AssertionResult DownloadTest::holdsOnly(std::string_view content, const std::string& name) const {
    if (const auto names = namesIn(m_folder); names != std::set<std::string>{name}) {
        return testing::AssertionFailure() << "the folder holds " << testing::PrintToString(names);
    }
    if (const std::string actual = support::readFile(inFolder(name)); actual != content) {
        return testing::AssertionFailure()
               << "the file has " << actual.size() << " bytes of " << content.size() << " and differs at "
               << std::ranges::mismatch(actual, content).in1 - actual.begin();
    }
    return testing::AssertionSuccess();
}

std::vector<std::uint64_t> DownloadTest::readRecords(std::size_t count) const {
    std::vector<std::uint64_t> records(count);
    if (ZOLTDFileManager meta; std::filesystem::exists(inFolder(kMetaName)) && meta.init(inFolder(kMetaName))) {
        std::ranges::generate(records, [&, index = 0]() mutable { return meta.readSegmentRecord(index++); });
    }
    return records;
}

testing::AssertionResult DownloadTest::begin(FileDownloadManager& manager, const DLEParams& params) {
    if (manager.init(params) != DLE_OK || manager.start() != DLE_OK) {
        return testing::AssertionFailure() << "error " << manager.data().status().error().errorCode;
    }
    return testing::AssertionSuccess();
}

DownloadState DownloadTest::awaitEnd(FileDownloadManager& manager) {
    return manager.waitUntilEnded(kLongerThanAnyTest);
}

}  // namespace brakk::test
