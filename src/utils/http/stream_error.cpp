#include "utils/http/stream_error.h"

#include <cerrno>

namespace TavikUtils {
namespace {

using enum StreamErrorDomain;

// OpenSSL's X509_V_ERR_* values.
enum Verdict : long {
    kNoIssuer = 2,
    kExpired = 10,
    kSelfSigned = 18,
    kSelfSignedInChain = 19,
    kNoLocalIssuer = 20,
    kLeafUnverifiable = 21,
};

StreamError certificateErrorOf(long verdict) {
    switch (verdict) {
        case kSelfSigned:
        case kSelfSignedInChain:
            return {kHTTPConnectorSSLUnknownRootCert, SSL, -9812};
        case kNoIssuer:
        case kNoLocalIssuer:
        case kLeafUnverifiable:
            return {kHTTPConnectorSSLNoRootCert, SSL, -9813};
        case kExpired:
            return {kHTTPConnectorSSLCertExpired, SSL, -9814};
        default:
            return {kHTTPConnectorOtherError, SSL, CURLE_PEER_FAILED_VERIFICATION};
    }
}

}  // namespace

std::uint64_t StreamError::extendedCode() const {
    return std::uint64_t{static_cast<std::uint32_t>(number)} << 32 | static_cast<std::uint32_t>(domain);
}

StreamError streamErrorOf(const platform::CurlResult& result) {
    const auto code = static_cast<std::int32_t>(result.code);
    switch (result.code) {
        case CURLE_OPERATION_TIMEDOUT:
            return {kHTTPConnectorTimedOut, POSIX, ETIMEDOUT};
        case CURLE_URL_MALFORMAT:
        case CURLE_FAILED_INIT:
            return {kHTTPConnectorFailed, Other, code};
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
            return {kHTTPConnectorNetDBError, NetDB, code};
        case CURLE_COULDNT_CONNECT:
            return {kHTTPConnectorPOSIXError, POSIX, result.osError};
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            // Without an errno the socket was sound and the bytes were not: bad chunks, or a refused tunnel.
            return result.osError != 0 ? StreamError{kHTTPConnectorPOSIXError, POSIX, result.osError}
                                       : StreamError{kHTTPConnectorHTTPError, HTTP, code};
        case CURLE_UNSUPPORTED_PROTOCOL:  // the scheme was checked beforehand, so this is a reply that is not HTTP
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return {kHTTPConnectorHTTPError, HTTP, code};
        case CURLE_PEER_FAILED_VERIFICATION:
            return certificateErrorOf(result.verifyResult);
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
            return {kHTTPConnectorOtherError, SSL, code};
        default:
            return {kHTTPConnectorOtherError, Other, code};
    }
}

}  // namespace TavikUtils
