#include "utils/http/http_connector.h"

#include <system_error>
#include <utility>

#include "utils/http/http_exchange.h"
#include "utils/string_utils.h"

namespace TavikUtils {
namespace {

constexpr int kHttpPort = 80;
constexpr int kHttpsPort = 443;

bool isIncomplete(const HTTPRequest& request) {
    return request.url.empty() || request.method.empty();
}

}  // namespace

HTTPConnector::~HTTPConnector() {
    cancelCurrentRequest();
    waitForAsyncFinish();
}

bool HTTPConnector::setProxyCredentials(const std::string& userName, const std::string& password) {
    if (userName.empty()) {
        HTTP_LOG(Error, "Empty userName while setting proxy credentials for HTTP request");
        return false;
    }
    m_proxyCredentials = {userName, password};
    return true;
}

bool HTTPConnector::setAuthCredentials(const std::string& userName, const std::string& password) {
    if (userName.empty()) {
        HTTP_LOG(Error, "Empty userName while setting auth credentials for HTTP request");
        return false;
    }
    m_authCredentials = {userName, password};
    return true;
}

HTTPConnectorResponse HTTPConnector::sendHTTPRequest(const HTTPRequest& request, HTTPHeaderMap* responseHeaders,
                                                     std::string& responseBody, const std::stop_token& stop) {
    if (isIncomplete(request)) {
        HTTP_LOG(Error, "Invalid arguments to SendHTTPRequest");
        return kHTTPConnectorInvalidArguments;
    }
    HTTPExchange exchange(request, responseHeaders, responseBody, m_logger);
    const auto retryWith = [&](const Credentials& credentials) {
        return exchange.applyAuthenticationCredentials(credentials.userName, credentials.password)
                   ? attempt(exchange, stop)
                   : kHTTPConnectorFailed;
    };

    HTTPConnectorResponse result = attempt(exchange, stop);
    if (result == kHTTPConnectorProxyAuthRequired) {
        result = retryWith(m_proxyCredentials);
        if (result == kHTTPConnectorProxyAuthRequired && !m_proxyCredentials.userName.empty()) {
            return kHTTPConnectorProxyAuthFailed;
        }
    }
    return result == kHTTPUnauthorized ? retryWith(m_authCredentials) : result;
}

HTTPConnectorResponse HTTPConnector::attempt(HTTPExchange& exchange, const std::stop_token& stop) {
    if (const std::scoped_lock lock(m_mutex); !stop.stop_requested()) {
        m_cancelPortGUID = StringUtils::GUIDString();
    }
    const HTTPConnectorResponse result = exchange.performHTTPRequest(stop);
    if (const auto& error = exchange.streamError()) {
        const std::scoped_lock lock(m_mutex);
        m_extendedCode = error->extendedCode();
    }
    return result;
}

HTTPConnectorResponse HTTPConnector::sendHTTPRequestAsync(const HTTPRequest& request, void* context,
                                                          HTTPConnectorCallback callback) {
    return startAsync(request, [=](const auto& result, const auto* headers, const auto& body) {
        if (callback != nullptr) {
            callback(result.response, headers, body, context);
        }
    });
}

HTTPConnectorResponse HTTPConnector::sendHTTPRequestAsync(const HTTPRequest& request, void* context,
                                                          HTTPConnectorErrorCallback callback, void* context2) {
    const Completion completion = [=](const auto& result, const auto* headers, const auto& body) {
        if (callback != nullptr) {
            callback(result, headers, body, context, context2);
        }
    };
    const HTTPConnectorResponse started = startAsync(request, completion);
    if (started == kHTTPConnectorFailed) {
        completion({.response = started}, nullptr, "");
    }
    return started;
}

HTTPConnectorResponse HTTPConnector::startAsync(const HTTPRequest& request, const Completion& completion) {
    std::jthread previous;  // has only its return left to do, and is joined after the lock is released
    std::unique_lock lock(m_mutex);
    const auto refuse = [&](HTTPConnectorResponse result, const char* reason) {
        lock.unlock();
        HTTP_LOG(Error, "SendHTTPRequestAsync: %s", reason);
        return result;
    };
    if (m_bRequestInProgress) {
        return refuse(kHTTPConnectorInvalidArguments, "Another async request already in progress ");
    }
    if (isIncomplete(request)) {
        return refuse(kHTTPConnectorInvalidArguments, "Invalid arguments");
    }
    try {
        m_asyncStop = {};
        previous = std::exchange(m_asyncThread, std::jthread(&HTTPConnector::httpRequestAsyncThread, this, request,
                                                             completion, m_asyncStop.get_token()));
    } catch (const std::system_error&) {
        return refuse(kHTTPConnectorFailed, "Failed in thread creation");
    }
    m_bRequestInProgress = true;
    return kHTTPConnectorSuccess;
}

void HTTPConnector::httpRequestAsyncThread(const HTTPRequest& request, const Completion& completion,
                                           const std::stop_token& stop) {
    HTTPHeaderMap headers;
    std::string body;
    const HTTPConnectorResponse response = sendHTTPRequest(request, &headers, body, stop);
    completion({response, isExtendedCodeSet(), getExtendedCode()}, &headers, body);

    const std::scoped_lock lock(m_mutex);
    m_bRequestInProgress = false;
}

void HTTPConnector::waitForAsyncFinish() {
    std::jthread thread;  // joined after the lock is released
    const std::scoped_lock lock(m_mutex);
    if (m_asyncThread.get_id() != std::this_thread::get_id()) {
        thread.swap(m_asyncThread);
    }
}

void HTTPConnector::cancelCurrentRequest() {
    const std::scoped_lock lock(m_mutex);
    if (m_bRequestInProgress) {
        m_asyncStop.request_stop();
        m_cancelPortGUID.clear();
    }
}

bool HTTPConnector::isExtendedCodeSet() const {
    const std::scoped_lock lock(m_mutex);
    return m_extendedCode.has_value();
}

std::uint64_t HTTPConnector::getExtendedCode() const {
    const std::scoped_lock lock(m_mutex);
    return m_extendedCode.value_or(0);
}

std::string HTTPConnector::getCancelPortGUID() const {
    const std::scoped_lock lock(m_mutex);
    return m_cancelPortGUID;
}

std::string HTTPConnector::AddQueryParamsToUrl(const std::string& url,
                                               const std::multimap<std::string, std::string>& params) {
    std::string result = url;
    const char* separator = "?";
    for (const auto& [key, value] : params) {
        result.append(std::exchange(separator, "&")).append(key).append("=").append(value);
    }
    return result;
}

bool HTTPConnector::FillHttpRequestFromUrl(const std::string& url, HTTPRequest& request) {
    constexpr std::string_view kAfterScheme = "://";
    const size_t schemeEnd = url.find(kAfterScheme);
    const std::string rest = schemeEnd == std::string::npos ? url : url.substr(schemeEnd + kAfterScheme.size());
    request.port = url.starts_with("https://") ? kHttpsPort : kHttpPort;

    const size_t slash = rest.find('/');
    request.path = slash == std::string::npos ? "" : rest.substr(slash + 1);
    request.url = rest.substr(0, slash);

    // The colons inside an IPv6 address's brackets introduce no port.
    if (const size_t colon = request.url.rfind(':'); colon != std::string::npos && !request.url.ends_with(']')) {
        if (const std::string port = request.url.substr(colon + 1); !port.empty()) {
            request.port = StringUtils::NativeStringToInt(port);
        }
        request.url.resize(colon);
    }
    return true;
}

}  // namespace TavikUtils
