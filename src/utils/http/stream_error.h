// A failure below HTTP's statuses, as a domain and a number, and what the client reports for it.
#pragma once

#include <cstdint>

#include "platform/curl.h"
#include "utils/http/http_request.h"

namespace TavikUtils {

// The numbers are part of the extended code.
enum class StreamErrorDomain : std::int32_t { Other = -1, POSIX = 1, SSL = 3, HTTP = 4, NetDB = 12 };

struct StreamError {
    HTTPConnectorResponse response;
    StreamErrorDomain domain;
    // An errno in the POSIX domain, -9812 to -9814 for the three certificate faults, and otherwise libcurl's code.
    std::int32_t number;

    // The number in the high half, the domain in the low.
    std::uint64_t extendedCode() const;
};

// For a transfer that did not end with CURLE_OK.
StreamError streamErrorOf(const platform::CurlResult& result);

}  // namespace TavikUtils
