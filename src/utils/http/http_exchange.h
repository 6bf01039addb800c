// One call of the HTTP client: a request that can be sent several times, gathering credentials on the way.
#pragma once

#include <optional>
#include <stop_token>
#include <string>

#include "platform/curl.h"
#include "utils/http/http_request.h"
#include "utils/http/stream_error.h"
#include "utils/log.h"

// Both HTTPExchange and HTTPConnector keep their logger in m_logger.
#define HTTP_LOG(level, ...) TAVIK_LOG_TO(m_logger, level, "HTTPConnector", __VA_ARGS__)

namespace TavikUtils {

inline constexpr auto kHTTPUnauthorized = static_cast<HTTPConnectorResponse>(401);

class HTTPExchange {
public:
    // The caller's map, which may be null, and the caller's body receive the responses, and must outlive the object.
    HTTPExchange(const HTTPRequest& request, HTTPHeaderMap* responseHeaders, std::string& responseBody,
                 tavik::AbstractLogger* logger);

    // One attempt, with a time-out of its own.
    HTTPConnectorResponse performHTTPRequest(const std::stop_token& stop);
    // Prepares the answer to the 401 or 407 that ended the latest attempt, and forgets that attempt's body.
    // False if the challenge names no scheme that we speak.
    bool applyAuthenticationCredentials(const std::string& userName, const std::string& password);
    // Set when the network failed the latest attempt.
    const std::optional<StreamError>& streamError() const { return m_streamError; }

private:
    platform::CurlTransfer::State wait(const std::stop_token& stop);
    HTTPConnectorResponse evaluate(platform::CurlTransfer::State state);
    HTTPConnectorResponse readFailure();
    HTTPConnectorResponse readStatus() const;
    void readHeaders();
    void readBody();
    // False when the inflated body would pass the bound.
    bool inflateBody();

    platform::CurlRequest m_message;
    std::chrono::seconds m_timeout;
    HTTPHeaderMap* m_responseHeaders;
    std::string& m_responseBody;
    tavik::AbstractLogger* m_logger;

    std::size_t m_bodyLimit;
    std::string m_received;
    bool m_bBodyTooLarge = false;  // the latest attempt stopped receiving at the bound
    std::optional<StreamError> m_streamError;
    platform::CurlTransfer m_transfer;
};

}  // namespace TavikUtils
