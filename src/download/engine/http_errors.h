// Puts what can go wrong with a request into the error policy's terms, and logs it.
#pragma once

#include <optional>

#include "download/engine/download_error.h"
#include "download/engine/engine_preferences.h"
#include "platform/curl.h"

namespace brakk {

// Nothing for a status that counts as success.
std::optional<DownloadErrorRecord> mapHttpStatus(const platform::HttpResponseHead& response,
                                                 const EnginePreferences& preferences);

// Nothing for a body that comes as it is. The engine asks for no encoding and decodes none.
std::optional<DownloadErrorRecord> mapContentEncoding(const platform::HttpResponseHead& response);

// For a transfer that libcurl ended. `response` is as much of a head as had arrived.
DownloadErrorRecord mapTransferError(const platform::CurlResult& result, const platform::HttpResponseHead& response);

DownloadErrorRecord handleErrorDomainPosixError(int error);

// The body ended before all of it had come.
DownloadErrorRecord connectionDropped();

}  // namespace brakk
