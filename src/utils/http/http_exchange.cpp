#include "utils/http/http_exchange.h"

#include <algorithm>

#include "platform/settings.h"
#include "utils/string_utils.h"

namespace TavikUtils {
namespace {

using State = platform::CurlTransfer::State;

constexpr int kFirstErrorStatus = 400;
constexpr int kLastErrorStatus = 599;
constexpr int kStatusProxyAuthRequired = 407;

// How the log names the state in which a wait ended.
enum StreamStatus { kStreamOpen = 2, kStreamAtEnd = 5, kStreamError = 7 };
constexpr int kAuthenticationTypeUnsupported = -1000;

void addHTTPHeader(platform::CurlRequest& message, const std::string& name, const std::string& value) {
    const bool ascii = std::ranges::all_of(value, [](unsigned char c) { return c < 0x80; });
    if (!value.empty() && ascii && platform::isSafeField(name, value)) {
        message.headers.set(name, value);
    }
}

void addHTTPHeaders(platform::CurlRequest& message, const HTTPRequest& request) {
    const auto addDefault = [&](const char* name, const char* value) {
        if (!request.headers.contains(name)) {
            addHTTPHeader(message, name, value);
        }
    };
    addDefault("User-Agent", "Zephyra");
    addDefault("Content-Type", "text/xml; charset=utf-8");
    addDefault("Connection", "close");
    if (request.acceptGzip) {
        addDefault("Accept-Encoding", "compress, gzip");
    }
    for (const auto& [name, value] : request.headers) {
        addHTTPHeader(message, name, value);
    }
}

platform::CurlRequest messageFor(const HTTPRequest& request) {
    const std::string port = request.port != 0 ? ':' + std::to_string(request.port) : "";
    platform::CurlRequest message{.url = request.url + port + request.path, .method = request.method};
    addHTTPHeaders(message, request);
    if ((request.method == "PUT" || request.method == "POST") && !request.body.empty()) {
        addHTTPHeader(message, "Content-Length",
                      StringUtils::StdStringFromStringWithFormat("%5zu", request.body.size()));
        message.body = request.body;
    }
    return message;
}

}  // namespace

HTTPExchange::HTTPExchange(const HTTPRequest& request, HTTPHeaderMap* responseHeaders, std::string& responseBody,
                           tavik::AbstractLogger* logger)
    : m_message(messageFor(request)),
      m_timeout(request.timeout),
      m_responseHeaders(responseHeaders),
      m_responseBody(responseBody),
      m_logger(logger),
      m_bodyLimit(platform::settings::httpBodyLimit()) {
    m_message.onBody = [this](std::string_view piece) {
        m_bBodyTooLarge = piece.size() > m_bodyLimit - m_received.size();
        if (!m_bBodyTooLarge) {
            m_received += piece;
        }
        return !m_bBodyTooLarge;
    };
}

HTTPConnectorResponse HTTPExchange::performHTTPRequest(const std::stop_token& stop) {
    HTTP_LOG(Debug, "URL: %s", StringUtils::StringFindAndReplace(m_message.url, "%", "%%").c_str());
    m_received.clear();
    m_bBodyTooLarge = false;
    m_streamError.reset();
    if (!m_transfer.start(m_message)) {
        return kHTTPConnectorFailed;
    }
    const State state = wait(stop);
    m_transfer.close();
    const HTTPConnectorResponse result = evaluate(state);
    if (result == kHTTPConnectorResponseTooLarge || !inflateBody()) {
        return kHTTPConnectorResponseTooLarge;
    }
    return result;
}

// Running means that the time ran out.
State HTTPExchange::wait(const std::stop_token& stop) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + m_timeout;
    State state = stop.stop_requested() ? State::Cancelled : State::Running;
    for (auto now = Clock::now(); state == State::Running && now < deadline; now = Clock::now()) {
        state = m_transfer.poll(std::chrono::ceil<std::chrono::milliseconds>(deadline - now), stop);
    }
    return state;
}

HTTPConnectorResponse HTTPExchange::evaluate(State state) {
    const StreamStatus ended = m_transfer.result().code == CURLE_OK ? kStreamAtEnd : kStreamError;
    const StreamStatus status = state == State::Finished ? ended : kStreamOpen;
    HTTP_LOG(Debug, "HTTP stream status received: %d.", status);

    if (status == kStreamOpen) {
        return state == State::Cancelled ? kHTTPConnectorFailed : kHTTPConnectorTimedOut;
    }
    if (m_bBodyTooLarge) {
        HTTP_LOG(Error, "Response body exceeds %zu bytes", m_bodyLimit);
        std::string().swap(m_received);
        return kHTTPConnectorResponseTooLarge;
    }
    if (status == kStreamError) {
        return readFailure();
    }
    const HTTPConnectorResponse result = readStatus();
    readHeaders();
    readBody();
    return result;
}

HTTPConnectorResponse HTTPExchange::readFailure() {
    const StreamError error = streamErrorOf(m_transfer.result());
    if (error.response == kHTTPConnectorFailed || error.response == kHTTPConnectorTimedOut) {
        return error.response;
    }
    HTTP_LOG(Error, "Stream error: %d, %d", static_cast<int>(error.domain), error.number);
    m_streamError = error;

    if (m_transfer.result().code == CURLE_GOT_NOTHING) {
        HTTP_LOG(Error, "Unable to get Response Header properties");
    } else if (m_transfer.result().code == CURLE_WRITE_ERROR) {
        HTTP_LOG(Error, "Unable to allocate buffer memory while reading response message");
    } else if (m_transfer.head().status != 0 && !m_transfer.head().complete) {
        HTTP_LOG(Error, "Response Header is not complete.");
    }
    return error.response;
}

HTTPConnectorResponse HTTPExchange::readStatus() const {
    const int status = m_transfer.head().status;
    HTTP_LOG(Debug, "HTTP status code received: %d.", status);
    if (status == kStatusProxyAuthRequired) {
        HTTP_LOG(Error, "HTTP Request Status code received: 407. The proxy requires authentication.");
        return kHTTPConnectorProxyAuthRequired;
    }
    if (status >= kFirstErrorStatus && status <= kLastErrorStatus) {
        HTTP_LOG(Error, "received response code %d", status);
        return static_cast<HTTPConnectorResponse>(status);
    }
    return kHTTPConnectorSuccess;
}

void HTTPExchange::readHeaders() {
    if (m_responseHeaders == nullptr) {
        return;
    }
    HTTP_LOG(Debug, "Reading HTTP response header...");
    if (m_transfer.head().fields.empty()) {
        HTTP_LOG(Error, "Response Header count is 0.");
    }
    for (const auto& [name, value] : m_transfer.head().fields) {
        (*m_responseHeaders)[name] = value;
    }
}

void HTTPExchange::readBody() {
    HTTP_LOG(Debug, "Reading HTTP response message...");
    if (m_received.empty()) {
        HTTP_LOG(Error, "Response message is empty");
        return;
    }
    m_responseBody = std::move(m_received);
    HTTP_LOG(Debug, "RESPONSE Message- \n %s", m_responseBody.c_str());
}

bool HTTPExchange::inflateBody() {
    if (m_responseHeaders == nullptr) {
        return true;
    }
    const auto encoding = m_responseHeaders->find("Content-Encoding");
    if (encoding == m_responseHeaders->end() || encoding->second.find("gzip") == std::string::npos) {
        return true;
    }
    std::string inflated;
    switch (StringUtils::GunzipBounded(m_responseBody, m_bodyLimit, inflated)) {
        case StringUtils::GunzipResult::Inflated:
            m_responseBody = std::move(inflated);
            return true;
        case StringUtils::GunzipResult::Broken:
            HTTP_LOG(Warn, "Some error occured in unzip");
            return true;
        case StringUtils::GunzipResult::TooLarge:
            HTTP_LOG(Error, "Inflated body exceeds %zu bytes", m_bodyLimit);
            return false;
    }
    return true;
}

bool HTTPExchange::applyAuthenticationCredentials(const std::string& userName, const std::string& password) {
    m_responseBody.clear();
    const bool forProxy = m_transfer.head().status == kStatusProxyAuthRequired;
    const auto scheme = forProxy ? m_transfer.result().proxyAuthScheme : m_transfer.result().serverAuthScheme;
    if (scheme == CURLAUTH_NONE) {
        HTTP_LOG(Error,
                 "Failed to create proxy authentication object. Stream error: %d, %d in applyAuthenticationCredentials",
                 static_cast<int>(StreamErrorDomain::HTTP), kAuthenticationTypeUnsupported);
        return false;
    }
    (forProxy ? m_message.proxyCredentials : m_message.serverCredentials) = {userName, password, scheme};
    return true;
}

}  // namespace TavikUtils
