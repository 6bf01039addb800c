#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace StringUtils {

inline constexpr std::string_view kUTF8ByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view kUTF8ReplacementCharacter = "\xEF\xBF\xBD";

// Removes the first character from `text`, which must not be empty, and returns it. If the text does not begin with
// valid UTF-8, one byte is removed and there is no result.
std::optional<char32_t> TakeCharacter(std::string_view& text);

bool IsValidUTF8(std::string_view text);
// `text` with U+FFFD in place of each byte that begins no valid character.
std::string ReplaceInvalidUTF8(std::string_view text);

// The UTF-8 form of UTF-16 `bytes`, which are little-endian unless a byte-order mark says otherwise. No result for an
// odd length or an unpaired surrogate.
std::optional<std::string> UTF16ToUTF8(std::string_view bytes);

// Unicode Normalization Form C. Text that is not valid UTF-8 is copied as it is. Always true.
bool UTF8ToNFCNative(const std::string& text, std::string& out);
bool UTF8ToNFCNative(const char* text, std::string& out);

}  // namespace StringUtils
