// What the HTTP client is asked, and what it answers.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace TavikUtils {

using HTTPHeaderMap = std::map<std::string, std::string>;

struct HTTPRequest {
    std::string url;   // scheme and host, or the whole address
    std::string path;  // follows `url` and the port as it stands: no separator is added and nothing is encoded
    std::string method;
    HTTPHeaderMap headers;  // a field that is empty, not ASCII or holds a control character is left out
    std::string body;       // sent only with "PUT" and "POST"
    std::int32_t reserved = 0;
    std::int32_t timeout = 0;  // seconds for each attempt; 0 runs out at once
    std::int32_t port = 0;     // 0 adds none
    bool acceptGzip = false;
};

// The outcome of a request. A status from 400 to 599, other than 407, stands for itself. The numbers reach the view
// and come back from the container, hence a plain enumeration.
enum HTTPConnectorResponse : std::int32_t {
    kHTTPConnectorSuccess = 0,  // any other status, a redirect included
    kHTTPConnectorTimedOut = 2,
    kHTTPConnectorInvalidArguments = 4,
    kHTTPConnectorFailed = 5,            // could not be sent, or was cancelled
    kHTTPConnectorResponseTooLarge = 6,  // the body, or what it inflates to, passed the bound of the settings
    kHTTPConnectorPOSIXError = 65,
    kHTTPConnectorNetDBError = 66,
    kHTTPConnectorNetServicesError = 67,  // no failure on Linux is of this class
    kHTTPConnectorHTTPError = 68,
    kHTTPConnectorSystemConfigurationError = 69,  // nor of this
    kHTTPConnectorOtherError = 70,
    kHTTPConnectorSSLUnknownRootCert = 97,
    kHTTPConnectorSSLNoRootCert = 98,
    kHTTPConnectorSSLCertExpired = 99,
    kHTTPConnectorProxyAuthRequired = 190,
    kHTTPConnectorProxyAuthFailed = 191,
};

}  // namespace TavikUtils
