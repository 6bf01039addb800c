#include "download/engine/engine_preferences.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "download/engine/engine_log.h"
#include "download/engine/meta_file.h"
#include "download/engine/number_text.h"
#include "download/engine/request_url.h"
#include "platform/http_fields.h"
#include "utils/text_operations.h"

namespace brakk {
namespace {

constexpr std::uint32_t kMinSegmentSize = 64 * 1024;
constexpr std::uint32_t kMaxSegmentSize = 4 * 1024 * 1024;
constexpr std::uint32_t kMaxThreadCount = 15;
constexpr std::string_view kSchemeEnd = "://";
constexpr std::size_t kMaxNameBytes = 255;  // of one entry of a folder
constexpr std::size_t kDigestBytes = 17;    // "~" and 16 hexadecimal digits

std::uint32_t clampSegmentSize(std::uint32_t size) {
    if (size < kMinSegmentSize) {
        getEngineLogger().trace(
            "preference segment size (%d) is less than the minimum value and hence setting the minimum value (%d) now",
            size, kMinSegmentSize);
    } else if (size > kMaxSegmentSize) {
        getEngineLogger().trace(
            "preference segment size (%d) is more than the maximum value and hence setting the maximum value (%d) now",
            size, kMaxSegmentSize);
    }
    return std::clamp(size, kMinSegmentSize, kMaxSegmentSize);
}

// FNV-1a: the same on every machine and in every build, as a name on disk must be.
std::uint64_t digestOf(std::string_view text) {
    std::uint64_t digest = 0xcbf29ce484222325;
    for (const unsigned char byte : text) {
        digest = (digest ^ byte) * 0x100000001b3;
    }
    return digest;
}

bool continuesALetter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

std::string valueOr(const std::string& text, const std::string& fallback) {
    return text.empty() ? fallback : text;
}

}  // namespace

std::string tempNameFor(std::string_view finalName) {
    const std::size_t room = kMaxNameBytes - std::strlen(kMetaFileExtension);
    std::string name = std::string(finalName) + kTempFileExtension;
    if (name.size() <= room) {
        return name;
    }
    char digest[kDigestBytes + 1];
    std::snprintf(digest, sizeof digest, "~%016" PRIx64, digestOf(finalName));
    std::size_t kept = room - std::strlen(kTempFileExtension) - kDigestBytes;
    while (kept > 0 && continuesALetter(finalName[kept])) {
        --kept;
    }
    return std::string(finalName.substr(0, kept)) + digest + kTempFileExtension;
}

void EnginePreferences::applyPreference(const DLEPreference& preference) {
    DLEPreference next = preference;
    next.segmentSize = clampSegmentSize(preference.segmentSize);
    if (preference.threadCount == 0 || preference.threadCount > kMaxThreadCount) {
        next.threadCount = client.threadCount;
    }
    for (const auto credential : {&DLEPreference::proxyUserName, &DLEPreference::proxyPassword,
                                  &DLEPreference::userName, &DLEPreference::password}) {
        next.*credential = valueOr(preference.*credential, client.*credential);
    }
    if (!preference.replaceCustomHeaders) {
        next.customHeaders.merge(client.customHeaders);
    }
    client = std::move(next);

    headerArray.clear();
    for (const auto& [name, value] : client.customHeaders) {
        if (platform::isSafeField(name, value)) {
            headerArray.push_back({name, value});
        } else {
            getEngineLogger().warn("", "skipping a custom header that holds an illegal character");
        }
    }
}

bool EnginePreferences::parseServerPath(const std::string& url) {
    if (url.empty()) {
        getEngineLogger().error("", "ERROR: serverfullpath is empty in input structure of DLE");
        return false;
    }
    std::string_view rest = url;
    std::string scheme = "http";
    if (const std::size_t end = rest.find(kSchemeEnd); end != std::string_view::npos) {
        scheme = StringUtils::ToLower(rest.substr(0, end));
        rest.remove_prefix(end + kSchemeEnd.size());
    }
    if (scheme != "http" && scheme != "https") {
        getEngineLogger().error("", "only http and https URLs can be downloaded");
        return false;
    }
    https = scheme == "https";
    port = defaultPort(https);

    if (const std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
        path = rest.substr(slash + 1);
        rest = rest.substr(0, slash);
    }
    // The colons inside the brackets of an IPv6 address start no port.
    if (const std::size_t colon = rest.rfind(':'); colon != std::string_view::npos && !rest.ends_with(']')) {
        if (const std::string_view portText = rest.substr(colon + 1); !portText.empty()) {
            port = leadingNumber<std::uint32_t>(portText);
        }
        rest = rest.substr(0, colon);
    }
    host = rest;

    targetFileName = path.substr(path.rfind('/') + 1);
    if (targetFileName == "." || targetFileName == "..") {
        targetFileName.clear();
    }
    tempFileName = tempNameFor(targetFileName);
    return true;
}

bool EnginePreferences::initFromParams(const DLEParams& params) {
    applyPreference(params.preference);
    if (!parseServerPath(params.serverFullPath)) {
        return false;
    }
    targetFileName = valueOr(params.targetFileName, targetFileName);
    if (targetFileName.empty()) {
        getEngineLogger().trace(
            "target file name is not specified and no file name is detected in the url passed to Brakk - %s",
            params.serverFullPath.c_str());
        return false;
    }
    tempFileName = tempNameFor(targetFileName);
    targetFolder = params.targetFolder.empty() ? "" : params.targetFolder + '/';
    serverFullPath = params.serverFullPath;
    resumeAllowed = params.resumeAllowed;
    adaptiveThreads = params.adaptiveThreads;
    userAgent = valueOr(params.userAgent, "Zephyra");
    referer = valueOr(params.referer, "Velto.referer");
    return true;
}

}  // namespace brakk
