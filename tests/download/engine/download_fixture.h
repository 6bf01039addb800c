// What the engine's tests share. The program runs with a HOME of its own, for the log, and without proxies.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "download/engine/byte_range.h"
#include "download/engine/download_library.h"
#include "download/engine/file_download_manager.h"
#include "support/raw_server.h"
#include "support/temp_dir.h"

namespace brakk::test {

inline constexpr std::uint32_t kSegment = 64 * 1024;  // the smallest that the engine allows
inline constexpr const char* kFinalName = "a.bin";
inline constexpr const char* kTempName = "a.bin.zoltdownload";
inline constexpr const char* kMetaName = "a.bin.zoltdownload.zoltd";

// A second of the monitor lasts 100 ms.
inline constexpr EngineLimits kQuickTicks{.tick = std::chrono::milliseconds(1)};

// Bytes in which no two stretches are alike.
std::string noise(std::size_t size, unsigned seed = 1);
std::string logPath();
std::set<std::string> namesIn(const std::string& folder);
std::optional<ByteRange> rangeOf(const support::RawRequest& request);

// One request to a FileServer, with the proper answer ready to be tampered with.
struct Exchange {
    bool isHead() const { return request.method == "HEAD"; }
    bool isProbe() const { return range && range->size == 2; }
    // A GET for the content itself. `fetch` counts them from 0.
    bool isFetch() const { return fetch >= 0; }

    // Makes the answer the proper one for a file with these bytes.
    void serve(std::string_view file);
    void answerWith(int newStatus, std::string_view newBody = {});
    void ignoreRange() { answerWith(200, content); }

    const support::RawRequest& request;
    std::string_view content;
    std::optional<ByteRange> range;
    int fetch = -1;

    int status = 200;
    std::map<std::string, std::string> headers;
    std::string_view body;  // shortening it leaves Content-Length as it was
    bool sendHead = true;
    bool stallAfterwards = false;
};

// Serves one file, with ranges and an ETag, and closes the connection after each answer.
class FileServer {
public:
    using Tamper = std::function<void(Exchange&)>;

    explicit FileServer(std::string content, Tamper tamper = {});

    const std::string& content() const { return m_content; }
    std::string origin() const { return m_server.url(); }
    std::string url() const { return m_server.url("/files/a.bin"); }
    std::vector<support::RawRequest> requests() const { return m_server.requests(); }
    int fetchCount() const { return m_fetches; }
    // The ranges of the fetches among the requests from `firstRequest` on, by their start.
    std::vector<ByteRange> fetchedRanges(std::size_t firstRequest = 0) const;

private:
    void serve(const support::RawRequest& request, support::RawConnection& connection);

    const std::string m_content;
    const Tamper m_tamper;
    std::atomic<int> m_fetches = 0;
    support::RawServer m_server;
};

struct Outcome {
    DLEResult started = DLE_OK;
    DownloadState state = DownloadState::STOPPED;
    ErrorStruct error;
    std::uint64_t downloadedBytes = 0;
};

// Runs a download to its end through the public interface, and closes it.
Outcome download(const DLEParams& params);

class FunctionObserver final : public DownloadObserver {
public:
    using Function = std::function<std::int32_t(const void* data)>;

    FunctionObserver(FileDownloadManager& manager, DownloadEvent event, Function function)
        : m_manager(manager), m_function(std::move(function)) {
        manager.data().observers().add(event, *this);
    }
    ~FunctionObserver() override { m_manager.close(); }

    std::int32_t notify(DownloadEvent /*event*/, const void* data, std::uint32_t /*size*/) override {
        return m_function(data);
    }

private:
    FileDownloadManager& m_manager;
    Function m_function;
};

class DownloadTest : public testing::Test {
protected:
    // Small segments, into a folder that does not exist yet.
    DLEParams paramsFor(const std::string& url) const;
    std::string inFolder(const std::string& name) const { return m_folder + '/' + name; }
    // The finished file is there, with that content, and nothing else is.
    testing::AssertionResult holdsOnly(std::string_view content, const std::string& name = kFinalName) const;

    // What the meta file says of the first `count` segments; zeros if there is none.
    std::vector<std::uint64_t> readRecords(std::size_t count) const;

    static testing::AssertionResult begin(FileDownloadManager& manager, const DLEParams& params);
    static DownloadState awaitEnd(FileDownloadManager& manager);

    support::TempDir m_root;
    const std::string m_folder = m_root / "out";
};

// Names the cases of a table after its rows.
inline constexpr auto kRowName = [](const auto& row) { return std::string(row.param.name); };

}  // namespace brakk::test
