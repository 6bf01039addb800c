#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "download/engine/download_library.h"

namespace brakk {

inline constexpr const char* kTempFileExtension = ".zoltdownload";

// The final name with the temp extension. Where that and the meta file's name would not fit in a folder, it keeps the
// start of the final name and a digest of all of it: still this download's alone, and the same on every run.
std::string tempNameFor(std::string_view finalName);

struct HTTPHeader {
    std::string headerName;
    std::string headerValue;
};

// What one download works with: the client's wishes, brought into bounds, and what follows from them. It changes only
// while the download does not run, so the download's threads read it without a lock.
struct EnginePreferences {
    static constexpr std::uint32_t kDefaultThreadCount = 12;

    // Both are false, with the reason logged, if there is no usable URL; the first also if there is no file name.
    bool initFromParams(const DLEParams& params);
    bool parseServerPath(const std::string& url);
    void applyPreference(const DLEPreference& preference);

    // The custom headers that are safe to send, by name.
    const std::vector<HTTPHeader>& getHeaderArray() const { return headerArray; }
    std::string tempPath() const { return targetFolder + tempFileName; }
    std::string finalPath() const { return targetFolder + targetFileName; }

    DLEPreference client{.threadCount = kDefaultThreadCount};

    std::string targetFolder;  // empty, or ends in "/"
    std::string tempFileName;
    std::string targetFileName;
    std::string serverFullPath;
    std::string host;
    std::string path;  // without its leading "/"
    std::string userAgent;
    std::string referer;
    std::uint32_t port = 0;
    bool https = false;
    bool resumeAllowed = true;
    bool adaptiveThreads = true;
    std::vector<HTTPHeader> headerArray;

    // Decided anew each time the download is prepared.
    bool singleStream = false;  // the client asked for it, or the server leaves no choice
    bool freshStart = true;
    bool noRetrial = false;
    std::uint32_t maxRetryAfter = kDefaultMaxRetryAfter;
};

}  // namespace brakk
