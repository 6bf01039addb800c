#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

#include "download/engine/byte_range.h"
#include "download/engine/download_error.h"
#include "download/engine/engine_limits.h"
#include "download/engine/http_session.h"
#include "platform/curl.h"

namespace brakk {

enum class ReadStatus { Failed = 0, More = 1, End = 2 };

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::size_t count = 0;  // may be 0 with More, and above 0 with End or with a failure that cut the body short
};

// The requests of one job or one preparatory step, one at a time. It follows redirects and answers a proxy's demand
// for credentials. A failure leaves its cause in `getError`; a cancellation leaves none.
//
// It belongs to one thread. Others reach it through `cancel` or the stop token, which are final and end any wait.
class HttpDownloader {
public:
    // With `answerLimit`, a request whose head takes longer than that times out, and so does a body that brings
    // nothing for that long.
    HttpDownloader(HttpSession& session, const std::stop_token& stop,
                   std::optional<Clock::duration> answerLimit = std::nullopt);
    ~HttpDownloader();

    bool init();
    void cancel() { m_cancel.request_stop(); }
    bool isCancelled() const { return m_cancel.stop_requested(); }

    // A HEAD. True once there is an answer, even one whose status leaves an error.
    bool createAndSendRequest(std::string_view path = {});
    // A HEAD that has to succeed. 0 if the server does not tell.
    std::optional<std::uint64_t> getRemoteFileSize();

    // These return with the head of a successful answer at hand, and none of its body handed out yet.
    bool sendGetRequest();
    // With `ifRange`, a server whose file is no longer of that version answers with all of it instead.
    bool sendRangedGetRequest(ByteRange range, std::string_view ifRange = {});
    // Waits up to a second for more of the body.
    ReadResult readData(std::span<char> destination);

    int getStatusCode() const;
    // Empty when the last answer has no such header.
    std::string getResponseHeader(std::string_view name) const;
    const DownloadErrorRecord& getError() const { return m_error; }

private:
    struct Canceller {
        HttpDownloader* downloader;
        void operator()() const { downloader->cancel(); }
    };

    platform::CurlRequest makeRequest(const char* method, std::string_view path, std::optional<ByteRange> range,
                                      std::string_view ifRange = {});
    // True when a final head has arrived, whatever its status.
    bool exchange(platform::CurlRequest request);
    bool awaitHead();
    bool acceptStatus();
    bool takeBody(std::string_view piece);
    // True, with the error set, once reads have brought nothing for the answer limit. `count` is this read's.
    bool silenceHasLasted(std::size_t count);
    bool setError(DownloadErrorRecord error);

    HttpSession& m_session;
    const std::optional<Clock::duration> m_answerLimit;
    std::stop_source m_cancel;
    std::stop_callback<Canceller> m_cancelOnStop;

    std::unique_ptr<platform::CurlTransfer> m_transfer;
    bool m_bFinished = true;
    std::span<char> m_room;  // what is left of the destination, during `readData` only
    std::string m_backlog;   // body that arrived while there was no room for it
    // The first of the latest run of reads that brought nothing.
    std::optional<Clock::time_point> m_silentSince;
    DownloadErrorRecord m_error;
};

}  // namespace brakk
