#include "download/engine/file_version.h"

namespace brakk {
namespace {

constexpr std::string_view kDatePrefix = "Last-Modified: ";
constexpr std::string_view kWeakPrefix = "W/";

bool bothHave(const std::string& one, const std::string& other) {
    return !one.empty() && !other.empty();
}

}  // namespace

bool isOtherVersion(const FileVersion& known, const FileVersion& answer) {
    if (bothHave(known.etag, answer.etag)) {
        return known.etag != answer.etag;
    }
    return bothHave(known.lastModified, answer.lastModified) && known.lastModified != answer.lastModified;
}

void learnFrom(FileVersion& known, const FileVersion& answer) {
    if (known.etag.empty()) {
        known.etag = answer.etag;
    }
    if (known.lastModified.empty()) {
        known.lastModified = answer.lastModified;
    }
}

std::string ifRangeFor(const FileVersion& version) {
    if (!version.etag.empty()) {
        return version.etag.starts_with(kWeakPrefix) ? std::string() : version.etag;
    }
    return version.lastModified;
}

std::string versionRecord(const FileVersion& version) {
    if (!version.etag.empty() || version.lastModified.empty()) {
        return version.etag;
    }
    return std::string(kDatePrefix) + version.lastModified;
}

bool matchesVersionRecord(std::string_view stored, const FileVersion& version) {
    return stored == versionRecord(version) || (stored.empty() && version.etag.empty());
}

}  // namespace brakk
