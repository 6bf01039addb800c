// The questions a download asks about its file. Each blocks until there is an answer, the retries are used up, or the
// downloader is cancelled.
#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

#include "download/engine/file_version.h"
#include "download/engine/http_downloader.h"

namespace brakk {

// Leaves the headers of the answer, or the last error, in `http`.
std::optional<std::uint64_t> fetchRemoteFileSize(HttpDownloader& http, const std::stop_token& stop);

enum class RangeSupport {
    Yes,
    No,
    Unknown,  // there was no usable answer, and `http` holds the error
};

// Asks for the last two bytes, since a proxy can make Accept-Ranges a lie, if the file is still of `version`.
// `forceHead` sends a HEAD first; without it, `http` should hold the answer to one.
RangeSupport checkByteRangeSupport(HttpDownloader& http, const std::stop_token& stop, std::uint64_t fileSize,
                                   const FileVersion& version, bool forceHead = false);

// What the latest answer in `http` says of the version of the file.
FileVersion versionOf(const HttpDownloader& http);

// What a successful answer says of the file as it is now.
struct RemoteVersion {
    FileVersion version;
    std::optional<std::uint64_t> size;  // absent when it does not tell
};

// One HEAD. Nothing unless it succeeds.
std::optional<RemoteVersion> fetchRemoteVersion(HttpDownloader& http);

}  // namespace brakk
