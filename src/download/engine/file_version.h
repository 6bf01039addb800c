// Which version of the remote file an answer speaks of. Pure functions.
//
// A server names the version of its file by an ETag, or, as many static servers do, only by the date of its last
// change. The ETag rules wherever both sides have one; otherwise the date does. With neither, nothing can be told.
#pragma once

#include <string>
#include <string_view>

namespace brakk {

struct FileVersion {
    std::string etag;          // as the server sent it, quotes and all; empty when it sent none
    std::string lastModified;  // the HTTP-date as the server sent it; empty when it sent none

    bool operator==(const FileVersion&) const = default;
};

// True only when both name their version in the same way, and name different ones.
bool isOtherVersion(const FileVersion& known, const FileVersion& answer);

// Takes from `answer` what `known` lacks. Meant for an answer that is not another version.
void learnFrom(FileVersion& known, const FileVersion& answer);

// What a ranged request sends as If-Range, so that a server whose file has changed answers with all of it: a strong
// ETag, else the date when there is no ETag at all. Empty when neither may be sent.
std::string ifRangeFor(const FileVersion& version);

// The meta file keeps the version in the slot that once held only the ETag. A date goes there behind a prefix that no
// ETag can have, so a reader that knows only ETags compares it with none and starts afresh.
std::string versionRecord(const FileVersion& version);
// An empty slot, from a file written before dates were kept, still matches a server without an ETag.
bool matchesVersionRecord(std::string_view stored, const FileVersion& version);

}  // namespace brakk
