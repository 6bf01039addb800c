#include "download/engine/http_downloader.h"

#include <algorithm>
#include <cerrno>

#include "download/engine/cookie_store.h"
#include "download/engine/engine_log.h"
#include "download/engine/http_errors.h"
#include "download/engine/http_status.h"
#include "download/engine/number_text.h"
#include "download/engine/request_url.h"

namespace brakk {
namespace {

using TransferState = platform::CurlTransfer::State;

constexpr std::chrono::milliseconds kReadSlice{1000};
constexpr int kMaxProxyResends = 2;
constexpr long kReceiveBufferSize = 256 * 1024;

// Moves as much of `source` as fits to the front of `room`, and shrinks `room` by it.
std::size_t fill(std::span<char>& room, std::string_view source) {
    const std::size_t count = source.copy(room.data(), room.size());
    room = room.subspan(count);
    return count;
}

}  // namespace

HttpDownloader::HttpDownloader(HttpSession& session, const std::stop_token& stop,
                               std::optional<Clock::duration> answerLimit)
    : m_session(session), m_answerLimit(answerLimit), m_cancelOnStop(stop, Canceller{this}) {}

HttpDownloader::~HttpDownloader() {
    if (m_transfer) {
        m_session.returnTransfer(std::move(m_transfer));
    }
}

bool HttpDownloader::init() {
    if (!m_transfer) {
        m_transfer = m_session.borrowTransfer();
    }
    return m_transfer || setError({.type = DownloadErrorType::ERROR_EXCEPTION});
}

bool HttpDownloader::createAndSendRequest(std::string_view path) {
    if (!exchange(makeRequest("HEAD", path, std::nullopt))) {
        return false;
    }
    acceptStatus();
    return true;
}

std::optional<std::uint64_t> HttpDownloader::getRemoteFileSize() {
    if (!exchange(makeRequest("HEAD", {}, std::nullopt)) || !acceptStatus()) {
        return std::nullopt;
    }
    return stringToU64(getResponseHeader("Content-Length")).value_or(0);
}

bool HttpDownloader::sendGetRequest() {
    const bool answered = exchange(makeRequest("GET", {}, std::nullopt));
    getEngineLogger().trace("Stream status %d", getStatusCode());
    return answered && acceptStatus();
}

bool HttpDownloader::sendRangedGetRequest(ByteRange range, std::string_view ifRange) {
    return exchange(makeRequest("GET", {}, range, ifRange)) && acceptStatus();
}

ReadResult HttpDownloader::readData(std::span<char> destination) {
    if (isCancelled() || !init()) {
        return {};
    }
    m_room = destination;
    if (!m_backlog.empty()) {
        m_backlog.erase(0, fill(m_room, m_backlog));
    } else if (!m_bFinished) {
        m_bFinished = m_transfer->poll(kReadSlice, m_cancel.get_token()) == TransferState::Finished;
    }
    const std::size_t count = destination.size() - m_room.size();
    m_room = {};

    if (!m_bFinished || !m_backlog.empty()) {
        return silenceHasLasted(count) ? ReadResult{} : ReadResult{ReadStatus::More, count};
    }
    if (m_transfer->result().code != CURLE_OK) {
        setError(mapTransferError(m_transfer->result(), m_transfer->head()));
        return {ReadStatus::Failed, count};
    }
    return {ReadStatus::End, count};
}

bool HttpDownloader::silenceHasLasted(std::size_t count) {
    if (count > 0 || !m_answerLimit) {
        m_silentSince.reset();
        return false;
    }
    const Clock::time_point now = Clock::now();
    if (!m_silentSince) {
        m_silentSince = now;
    }
    return now - *m_silentSince >= *m_answerLimit && !setError(handleErrorDomainPosixError(ETIMEDOUT));
}

int HttpDownloader::getStatusCode() const {
    return m_transfer ? m_transfer->head().status : 0;
}

std::string HttpDownloader::getResponseHeader(std::string_view name) const {
    if (!m_transfer || !m_transfer->head().complete) {
        getEngineLogger().error("", "Response Header found Empty in Dictionary");
        return {};
    }
    return m_transfer->head().fields.find(name).value_or("");
}

platform::CurlRequest HttpDownloader::makeRequest(const char* method, std::string_view path,
                                                  std::optional<ByteRange> range, std::string_view ifRange) {
    const EnginePreferences& preferences = m_session.preferences();
    platform::CurlRequest request{.url = requestUrl(preferences, path), .method = method, .followRedirects = true};
    request.headers.set("User-Agent", preferences.userAgent);
    if (range) {
        request.headers.set("Range", "bytes=" + u64ToString(range->start) + '-' + u64ToString(range->last()));
        if (!ifRange.empty()) {
            request.headers.set("If-Range", std::string(ifRange));
        }
    }
    for (const auto& [name, value] : preferences.getHeaderArray()) {
        request.headers.set(name, value);
    }
    // Last, for the bytes are stored as they come.
    request.headers.set("Accept-Encoding", "identity");
    request.onBody = [this](std::string_view piece) { return takeBody(piece); };
    request.configure = [this, clientSendsCookies = request.headers.find("Cookie").has_value()](CURL* easy) {
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
        m_session.getProxyManager().applyTo(easy, m_session.preferences().https);
        if (!clientSendsCookies) {
            useSharedCookieStore(easy);
        }
    };
    return request;
}

bool HttpDownloader::exchange(platform::CurlRequest request) {
    m_error = {};
    if (!init()) {
        return false;
    }
    for (int resends = 0;; ++resends) {
        m_backlog.clear();
        m_silentSince.reset();
        m_bFinished = !m_transfer->start(request);
        if (!awaitHead()) {
            return false;
        }
        const unsigned long scheme = m_transfer->result().proxyAuthScheme;
        if (getStatusCode() != kHttpProxyAuthRequired || scheme == CURLAUTH_NONE || resends == kMaxProxyResends) {
            return true;
        }
        const DLEPreference& client = m_session.preferences().client;
        request.proxyCredentials = {client.proxyUserName, client.proxyPassword, scheme};
    }
}

bool HttpDownloader::awaitHead() {
    const platform::HttpResponseHead& head = m_transfer->head();
    const auto deadline = m_answerLimit ? Clock::now() + *m_answerLimit : Clock::time_point::max();
    // A 407 is final only at the end of the transfer: libcurl may be in the middle of a handshake with the proxy.
    while (!m_bFinished && (!head.complete || head.status == kHttpProxyAuthRequired)) {
        const Clock::duration slice = std::min<Clock::duration>(kReadSlice, deadline - Clock::now());
        if (slice <= Clock::duration::zero()) {
            return setError(handleErrorDomainPosixError(ETIMEDOUT));
        }
        const auto state = m_transfer->poll(std::chrono::ceil<std::chrono::milliseconds>(slice), m_cancel.get_token());
        if (state == TransferState::Cancelled) {
            return false;
        }
        m_bFinished = state == TransferState::Finished;
    }
    return head.complete || setError(mapTransferError(m_transfer->result(), head));
}

bool HttpDownloader::acceptStatus() {
    auto error = mapHttpStatus(m_transfer->head(), m_session.preferences());
    if (!error) {
        error = mapContentEncoding(m_transfer->head());
    }
    return !error || setError(std::move(*error));
}

bool HttpDownloader::takeBody(std::string_view piece) {
    if (getStatusCode() == kHttpProxyAuthRequired) {
        return false;
    }
    m_backlog.append(piece.substr(fill(m_room, piece)));
    if (!m_backlog.empty()) {
        m_transfer->holdBody();
    }
    return true;
}

// Always false, for the caller to return.
bool HttpDownloader::setError(DownloadErrorRecord error) {
    m_error = std::move(error);
    return false;
}

}  // namespace brakk
