#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brakk {

// Nothing but digits is accepted; an empty text is 0.
inline std::optional<std::uint64_t> stringToU64(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    if (!text.empty() && (error != std::errc() || end != text.end())) {
        return std::nullopt;
    }
    return value;
}

// The digits that the text starts with: 0 if there are none, the largest value if there are too many.
template <typename Unsigned>
Unsigned leadingNumber(std::string_view text) {
    Unsigned value = 0;
    const bool tooLarge = std::from_chars(text.begin(), text.end(), value).ec == std::errc::result_out_of_range;
    return tooLarge ? ~Unsigned{0} : value;
}

inline std::string u64ToString(std::uint64_t value) {
    return std::to_string(value);
}

}  // namespace brakk
