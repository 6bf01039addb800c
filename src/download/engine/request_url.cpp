/*
 * Builds the URL of a request from the preferences and an optional path. The scheme, the host and
 * any port that is not the scheme's default come first, and the path follows after it has gone
 * through normalizeEscapes, which reads it one character or one escape at a time.
 */
#include "download/engine/request_url.h"

#include <charconv>
#include <optional>

#include "utils/text_operations.h"

namespace brakk {
namespace {

constexpr std::size_t kEscapeLength = 3;
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

bool isUnreserved(char c) {
    return StringUtils::IsAsciiLetter(c) || StringUtils::IsAsciiDigit(c) ||
           std::string_view("-._~").find(c) != std::string_view::npos;
}

bool isReserved(char c) {
    return std::string_view(":/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

// The character that a "%XX" at the front of `text` stands for.
std::optional<char> leadingEscape(std::string_view text) {
    if (text.size() < kEscapeLength || text.front() != '%') {
        return std::nullopt;
    }
    unsigned char value = 0;
    const char* const end = text.data() + kEscapeLength;
    // The parse must end exactly after both digits, so "%4G" is no escape, while lower-case digits
    // pass.
    if (std::from_chars(text.data() + 1, end, value, kHexDigits.size()).ptr != end) {
        return std::nullopt;
    }
    return static_cast<char>(value);
}

std::string normalizeEscapes(std::string_view text) {
    std::string result;
    while (!text.empty()) {
        const auto escaped = leadingEscape(text);
        const char c = escaped.value_or(text.front());
        // "%41" becomes "A" and "%2f" stays as written, while a space becomes "%20" and a "%"
        // without two hex digits becomes "%25".
        if (isUnreserved(c) || (isReserved(c) && !escaped)) {
            result += c;
        } else if (escaped) {
            result += text.substr(0, kEscapeLength);  // as it stands, since a signature may cover it
        } else {
            // A plain char may be negative for bytes above 127, which would spoil the index into
            // kHexDigits.
            const auto byte = static_cast<unsigned char>(c);
            result += {'%', kHexDigits[byte / kHexDigits.size()], kHexDigits[byte % kHexDigits.size()]};
        }
        text.remove_prefix(escaped ? kEscapeLength : 1);
    }
    return result;
}

}  // namespace

std::string requestUrl(const EnginePreferences& preferences, std::string_view path) {
    std::string url = (preferences.https ? "https://" : "http://") + preferences.host;
    if (preferences.port != defaultPort(preferences.https)) {
        url += ':' + std::to_string(preferences.port);
    }
    return url + '/' + normalizeEscapes(path.empty() ? preferences.path : path);
}

}  // namespace brakk
