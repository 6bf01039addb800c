// The HTTP client. It answers one challenge of a proxy and one of the server and follows no redirect.
//
// A connector runs one request at a time. Set it up before the request starts. While one runs, other threads may
// cancel it and use the getters.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "utils/abstract_logger.h"
#include "utils/http/http_request.h"

namespace TavikUtils {

class HTTPExchange;

struct HTTPConnectorErrorStruct {
    HTTPConnectorResponse response = kHTTPConnectorSuccess;
    bool hasExtendedCode = false;
    std::uint64_t extendedCode = 0;
};

// The headers and the body are valid only during the call.
using HTTPConnectorCallback = void (*)(HTTPConnectorResponse result, const HTTPHeaderMap* headers,
                                       const std::string& body, void* context);
using HTTPConnectorErrorCallback = void (*)(HTTPConnectorErrorStruct result, const HTTPHeaderMap* headers,
                                            const std::string& body, void* context, void* context2);

class HTTPConnector {
public:
    HTTPConnector() = default;
    // Cancels an asynchronous request and waits for its callback, so it must not be called from that callback.
    ~HTTPConnector();
    HTTPConnector(const HTTPConnector&) = delete;
    HTTPConnector& operator=(const HTTPConnector&) = delete;

    // Not owned. Null sends the lines along the library's road (utils/log.h).
    void setLogger(tavik::AbstractLogger* logger) { m_logger = logger; }
    // Used only in answer to a 407 and a 401. An empty user name is refused and changes nothing.
    bool setProxyCredentials(const std::string& userName, const std::string& password);
    bool setAuthCredentials(const std::string& userName, const std::string& password);

    // Blocks for at most three attempts. The fields of every response are added to `responseHeaders`; when that is
    // null, a gzip body also stays compressed. `responseBody` is written only when a body arrives or a retry begins.
    // A body that passes the bound of platform::settings::httpBodyLimit(), as it arrives or once inflated, ends the
    // attempt with kHTTPConnectorResponseTooLarge; an inflated one stays as it arrived.
    // A stop, before the call or at any moment of it, ends it at once with kHTTPConnectorFailed.
    HTTPConnectorResponse sendHTTPRequest(const HTTPRequest& request, HTTPHeaderMap* responseHeaders,
                                          std::string& responseBody, const std::stop_token& stop = {});

    // Starts the request on a thread of its own, which also runs the callback. Refused until the callback of the
    // previous request has returned. If the thread cannot start, only the second form is called back, on this thread.
    HTTPConnectorResponse sendHTTPRequestAsync(const HTTPRequest& request, void* context,
                                               HTTPConnectorCallback callback);
    HTTPConnectorResponse sendHTTPRequestAsync(const HTTPRequest& request, void* context,
                                               HTTPConnectorErrorCallback callback, void* context2);
    void waitForAsyncFinish();
    // Ends the running asynchronous request, if there is one, with kHTTPConnectorFailed.
    void cancelCurrentRequest();

    // The latest network failure, which later successes do not clear; see StreamError::extendedCode.
    bool isExtendedCodeSet() const;
    std::uint64_t getExtendedCode() const;
    // Identifies the latest attempt. Empty before the first and after a cancel.
    std::string getCancelPortGUID() const;

    // Appends "?a=1&b=2", encoding nothing.
    static std::string AddQueryParamsToUrl(const std::string& url,
                                           const std::multimap<std::string, std::string>& params);
    // Sets `url` to the bare host, `path` to what follows the host's "/", and `port`. Always true.
    static bool FillHttpRequestFromUrl(const std::string& url, HTTPRequest& request);

private:
    struct Credentials {
        std::string userName;
        std::string password;
    };
    using Completion = std::function<void(HTTPConnectorErrorStruct, const HTTPHeaderMap*, const std::string&)>;

    HTTPConnectorResponse attempt(HTTPExchange& exchange, const std::stop_token& stop);
    HTTPConnectorResponse startAsync(const HTTPRequest& request, const Completion& completion);
    void httpRequestAsyncThread(const HTTPRequest& request, const Completion& completion, const std::stop_token& stop);

    tavik::AbstractLogger* m_logger = nullptr;
    Credentials m_proxyCredentials;
    Credentials m_authCredentials;

    mutable std::mutex m_mutex;
    std::jthread m_asyncThread;                   // guarded by m_mutex
    std::stop_source m_asyncStop;                 // guarded by m_mutex
    bool m_bRequestInProgress = false;            // guarded by m_mutex
    std::string m_cancelPortGUID;                 // guarded by m_mutex
    std::optional<std::uint64_t> m_extendedCode;  // guarded by m_mutex
};

}  // namespace TavikUtils
