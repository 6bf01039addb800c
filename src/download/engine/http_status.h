#pragma once

namespace brakk {

enum HttpStatus : int {
    kHttpContinue = 100,
    kHttpOk = 200,
    kHttpAccepted = 202,
    kHttpNoContent = 204,
    kHttpResetContent = 205,
    kHttpPartialContent = 206,
    kHttpNotModified = 304,
    kHttpUnauthorized = 401,
    kHttpNotFound = 404,
    kHttpProxyAuthRequired = 407,
    kHttpRequestTimeout = 408,
    kHttpExpectationFailed = 417,
    kHttpTooManyRequests = 429,
    kHttpServiceUnavailable = 503,
    kHttpGatewayTimeout = 504,
};

}  // namespace brakk
