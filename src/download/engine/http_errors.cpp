#include "download/engine/http_errors.h"

#include <netdb.h>

#include <cerrno>
#include <system_error>

#include "download/engine/engine_log.h"
#include "download/engine/http_status.h"
#include "download/engine/number_text.h"
#include "utils/text_operations.h"

namespace brakk {
namespace {

using enum DownloadErrorType;

// A failure of HTTP itself. Clients see the code as ErrorStruct::statusCode.
struct ProtocolFailure {
    int code;
    DownloadErrorType type;
    const char* message;
    const char* logText = nullptr;
};

constexpr ProtocolFailure kConnectionLost{-4, ERROR_HTTP_CONNECTION_ERR, "Connection Dropped",
                                          "Http connection dropped (-4 ISSUE encountered)"};
constexpr ProtocolFailure kBadUrl{-3, ERROR_HTTP_NOT_FOUND, "Could not retreive url for request/response."};
constexpr ProtocolFailure kRedirectLoop{-2, ERROR_HTTP_REDIRECT_LOOP, "A loop was detected during redirection."};
constexpr ProtocolFailure kUnparsable{-1, ERROR_HTTP_PARSE, "Could not parse the request/response."};
constexpr ProtocolFailure kAuthUnsupported{-1000, ERROR_HTTP_AUTH,
                                           "The type of authentication to be applied to a request is not supported."};
constexpr ProtocolFailure kBadPassword{-1002, ERROR_HTTP_AUTH,
                                       "The password was in a format not suitable for applying to the request."};
constexpr ProtocolFailure kProxyUnreachable{
    -2094, ERROR_HTTP_SERVER_UNREACHABLE, "http 2094 error (http proxy may be set)",
    "Http -2094 encoutered: mapping it to server not reachable (this may be due to http proxy set by user)"};

constexpr const char* kUnknownMessage = "An unknown error has occured.";
constexpr int kTlsErrorDomain = 3;

DownloadErrorRecord report(const ProtocolFailure& failure) {
    if (failure.logText != nullptr) {
        getEngineLogger().error("", "%s", failure.logText);
    } else {
        getEngineLogger().error("", "Http error has occured - %d", failure.code);
    }
    return {.type = failure.type, .statusCode = failure.code, .message = failure.message};
}

DownloadErrorType typeOfStatus(int status, const EnginePreferences& preferences) {
    const auto ifRetriable = [&](DownloadErrorType whenSegmented) {
        return preferences.noRetrial ? ERROR_HTTP_FATAL : preferences.singleStream ? http_backoff_error : whenSegmented;
    };
    switch (status) {
        case kHttpUnauthorized:
            return ERROR_HTTP_AUTH;
        case kHttpNotFound:
            return ERROR_HTTP_NOT_FOUND;
        case kHttpProxyAuthRequired:
            return ERROR_HTTP_PROXY_AUTH;
        case kHttpRequestTimeout:
            return ifRetriable(http_timeout_error);
        case kHttpTooManyRequests:
            return ifRetriable(ERROR_HTTP_FATAL);
        case kHttpServiceUnavailable:
        case kHttpGatewayTimeout:
            return ifRetriable(ERROR_HTTP_INTERMITTENT);
        default:
            getEngineLogger().error("", "Http error has occured - %d", status);
            return ERROR_HTTP_FATAL;
    }
}

// A success that brings nothing of the file: it is still to come, or there is none.
bool bringsNoContent(int status) {
    return status == kHttpAccepted || status == kHttpNoContent || status == kHttpResetContent;
}

}  // namespace

std::optional<DownloadErrorRecord> mapHttpStatus(const platform::HttpResponseHead& response,
                                                 const EnginePreferences& preferences) {
    const int status = response.status;
    if (bringsNoContent(status)) {
        getEngineLogger().error("", "The server answered with status %d, which brings no content", status);
        return DownloadErrorRecord{.type = ERROR_HTTP_FATAL,
                                   .statusCode = status,
                                   .message = "The server answered with a success that brings no content"};
    }
    if (status == kHttpContinue || (status >= kHttpOk && status <= kHttpPartialContent) || status == kHttpNotModified) {
        return std::nullopt;
    }
    DownloadErrorRecord error{.type = typeOfStatus(status, preferences), .statusCode = status};
    if (error.type == http_backoff_error) {
        error.retryAfterSeconds = leadingNumber<std::uint32_t>(response.fields.find("Retry-After").value_or(""));
        if (error.retryAfterSeconds > preferences.maxRetryAfter) {
            getEngineLogger().info(
                "Value in Retry-After Header (%u) is greater than the Maximum Retryable value (%u). Treating it as a "
                "Fatal error.",
                error.retryAfterSeconds, preferences.maxRetryAfter);
            error.type = ERROR_HTTP_FATAL;
        }
    }
    getEngineLogger().error("", "The error has come and the http error code is - %d", status);
    return error;
}

std::optional<DownloadErrorRecord> mapContentEncoding(const platform::HttpResponseHead& response) {
    const std::string encoding = response.fields.find("Content-Encoding").value_or("");
    if (encoding.empty() || StringUtils::EqualsIgnoreCase(encoding, "identity")) {
        return std::nullopt;
    }
    getEngineLogger().error("", "The server sent the body encoded as %s, which was not asked for", encoding.c_str());
    return DownloadErrorRecord{.type = ERROR_HTTP_FATAL,
                               .statusCode = response.status,
                               .message = "The server sent the file encoded, which was not asked for"};
}

DownloadErrorRecord mapTransferError(const platform::CurlResult& result, const platform::HttpResponseHead& response) {
    if (result.failedAtProxy) {
        return report(kProxyUnreachable);
    }
    switch (result.code) {
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
            return connectionDropped();
        case CURLE_URL_MALFORMAT:
            return report(kBadUrl);
        case CURLE_UNSUPPORTED_PROTOCOL:
            // Either a redirect to another scheme, or an answer that is not HTTP at all.
            return report(response.status != 0 ? kBadUrl : kUnparsable);
        case CURLE_TOO_MANY_REDIRECTS:
            return report(kRedirectLoop);
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
            return report(kUnparsable);
        case CURLE_AUTH_ERROR:
            return report(kAuthUnsupported);
        case CURLE_LOGIN_DENIED:
            return report(kBadPassword);
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_PROXY:
            return report(kProxyUnreachable);
        case CURLE_COULDNT_CONNECT:
            return handleErrorDomainPosixError(result.osError);
        case CURLE_OPERATION_TIMEDOUT:
            return handleErrorDomainPosixError(ETIMEDOUT);
        case CURLE_COULDNT_RESOLVE_HOST:
            getEngineLogger().error("", "NetDBError error has occured - %d", EAI_NONAME);
            return {.type = ERROR_HTTP_SERVER_UNREACHABLE, .statusCode = EAI_NONAME, .message = "Network unavailable."};
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CLIENTCERT:
            getEngineLogger().error("", "CFReadStreamGetError returned kCFStreamErrorDomainSSL (%d, %d)\n",
                                    kTlsErrorDomain, result.code);
            return {.type = ERROR_HTTP_FATAL, .statusCode = result.code, .message = curl_easy_strerror(result.code)};
        default:
            return report({result.code, ERROR_UNKNOWN, kUnknownMessage});
    }
}

DownloadErrorRecord handleErrorDomainPosixError(int error) {
    const auto record = [error](DownloadErrorType type, const char* nameInLog) {
        getEngineLogger().error("", "handleErrorDomainPosixError error has occured - %d %s", error, nameInLog);
        return DownloadErrorRecord{
            .type = type, .statusCode = error, .message = std::generic_category().message(error)};
    };
    switch (error) {
        case ENETRESET:
        case ECONNREFUSED:
            return record(ERROR_HTTP_CONNECTION_ERR, "ERROR_HTTP_CONNECTION_ERR");
        case ETIMEDOUT:
            return record(http_timeout_error, "HTTP Request Timeout");
        default:
            return record(ERROR_HTTP_SERVER_UNREACHABLE, "ERROR_HTTP_SERVER_UNREACHABLE");
    }
}

DownloadErrorRecord connectionDropped() {
    return report(kConnectionLost);
}

}  // namespace brakk
