#include "download/engine/byte_range.h"

#include <strings.h>

#include <algorithm>
#include <limits>

#include "download/engine/http_status.h"
#include "download/engine/number_text.h"

namespace brakk {
namespace {

// Takes a number and the separator behind it off the front of `text`.
std::optional<std::uint64_t> takeNumber(std::string_view& text, char separator) {
    const std::size_t end = text.find(separator);
    if (end == 0 || end == std::string_view::npos) {
        return std::nullopt;
    }
    const auto number = stringToU64(text.substr(0, end));
    text.remove_prefix(end + 1);
    return number;
}

}  // namespace

std::optional<ByteRange> resolvePart(ByteRange requested, std::uint64_t fileSize) {
    if (requested.start >= fileSize || requested.size > fileSize - requested.start) {
        return std::nullopt;
    }
    return ByteRange{requested.start, requested.size != 0 ? requested.size : fileSize - requested.start};
}

std::uint64_t segmentCount(ByteRange part, std::uint32_t segmentSize) {
    return part.size / segmentSize + (part.size % segmentSize != 0 ? 1 : 0);
}

ByteRange segmentRange(ByteRange part, std::uint32_t segmentSize, std::uint32_t index) {
    const std::uint64_t offset = std::uint64_t{index} * segmentSize;
    return {part.start + offset, std::min<std::uint64_t>(segmentSize, part.size - offset)};
}

std::optional<ContentRange> parseContentRange(std::string_view text) {
    constexpr std::string_view kUnit = "bytes ";
    if (text.size() < kUnit.size() || strncasecmp(text.data(), kUnit.data(), kUnit.size()) != 0) {
        return std::nullopt;
    }
    text.remove_prefix(kUnit.size());
    const auto first = takeNumber(text, '-');
    const auto last = takeNumber(text, '/');
    const auto fileSize = stringToU64(text);
    if (!first || !last || *last < *first || *last == std::numeric_limits<std::uint64_t>::max() || text.empty() ||
        (!fileSize && text != "*")) {
        return std::nullopt;
    }
    return ContentRange{{*first, *last - *first + 1}, fileSize};
}

RangeVerdict judgeRangeResponse(const RangeResponse& response, ByteRange asked, std::uint64_t fileSize) {
    if (response.status == kHttpOk) {
        const bool sameLength = response.contentLength.empty() || stringToU64(response.contentLength) == fileSize;
        return asked == ByteRange{0, fileSize} && sameLength ? RangeVerdict::Matches : RangeVerdict::Wrong;
    }
    const auto given = parseContentRange(response.contentRange);
    if (response.status != kHttpPartialContent || !given || given->range.start != asked.start ||
        given->range.size > asked.size || given->fileSize.value_or(fileSize) != fileSize ||
        stringToU64(response.contentLength) > asked.size) {
        return RangeVerdict::Wrong;
    }
    return given->range.size < asked.size ? RangeVerdict::Short : RangeVerdict::Matches;
}

bool bringsWholeFile(const RangeResponse& response, std::uint64_t fileSize) {
    const auto hasSize = [fileSize](std::optional<std::uint64_t> size) { return fileSize == 0 || size == fileSize; };
    if (response.status != kHttpPartialContent) {
        return response.status != kHttpNotModified &&
               (response.contentLength.empty() || hasSize(stringToU64(response.contentLength)));
    }
    const auto given = parseContentRange(response.contentRange);
    return given && given->range.start == 0 && given->range.size == given->fileSize &&
           stringToU64(response.contentLength) == given->fileSize && hasSize(given->fileSize);
}

}  // namespace brakk
