// Range arithmetic. Pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brakk {

struct ByteRange {
    std::uint64_t start = 0;
    std::uint64_t size = 0;

    // Inclusive, as HTTP counts. Meaningless for an empty range.
    std::uint64_t last() const { return start + size - 1; }
    bool operator==(const ByteRange&) const = default;
};

// The bytes that a client's request stands for, where a size of 0 means "the rest". Nothing if they are not all
// inside the file.
std::optional<ByteRange> resolvePart(ByteRange requested, std::uint64_t fileSize);

// A part is cut into segments of equal size; only the last may be shorter.
std::uint64_t segmentCount(ByteRange part, std::uint32_t segmentSize);
ByteRange segmentRange(ByteRange part, std::uint32_t segmentSize, std::uint32_t index);

struct ContentRange {
    ByteRange range;
    std::optional<std::uint64_t> fileSize;  // absent for "*"
};

// Reads "bytes 0-499/1234".
std::optional<ContentRange> parseContentRange(std::string_view text);

// What the head of a response says about its body.
struct RangeResponse {
    int status = 0;
    std::string contentRange;
    std::string contentLength;
};

enum class RangeVerdict {
    Matches,
    Short,  // starts where it should but ends early
    Wrong,  // other bytes, or bytes of another file
};

RangeVerdict judgeRangeResponse(const RangeResponse& response, ByteRange asked, std::uint64_t fileSize);

// Whether a successful answer to a GET without a range brings the whole file, of `fileSize` bytes unless that is 0. A
// 304 and most 206s do not, nor does one whose length is not the file's.
bool bringsWholeFile(const RangeResponse& response, std::uint64_t fileSize);

}  // namespace brakk
