// Replacing, splitting, joining, trimming and letter case. An empty `from` or delimiter never matches.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace StringUtils {

// Replaces every occurrence, left to right. Inserted text is not searched again.
void Replace(std::string& text, const std::string& from, const std::string& to);
std::string StringFindAndReplace(const std::string& text, const std::string& from, const std::string& to);

// The pieces between delimiters, empty ones included. An empty text has no pieces.
std::vector<std::string> Split(std::string_view text, std::string_view delimiter);
// The same into `out`, which is replaced. Returns the number of pieces.
int SplitStrings(std::vector<std::string>& out, const std::string& text, const std::string& delimiter);
// Peels pieces off the front, each time at the first delimiter of the list that occurs in the rest, so a piece may
// still hold a later delimiter. A trailing delimiter leaves no empty piece. Appends, and returns the number appended.
int SplitStrings(std::vector<std::string>& out, const std::string& text, const std::vector<std::string>& delimiters);

std::string CombineStrings(const std::vector<std::string>& parts, const std::string& separator);

// Drops any of `characters` from both ends.
std::string Trim(const std::string& text, const std::string& characters);

// Adds `value` to a list of the form 'a','it''s'. Returns `list`.
std::string& AppendQuotedString(std::string& list, const std::string& value);

// --- Only ASCII letters have a case here, whatever the host's locale.

constexpr bool IsAsciiDigit(char character) {
    return character >= '0' && character <= '9';
}

constexpr char ToLower(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

constexpr char ToUpper(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

constexpr bool IsAsciiLetter(char character) {
    return ToLower(character) != ToUpper(character);
}

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view left, std::string_view right);

// Whether some character lies beyond Latin-1.
bool IsMultiByte(const std::wstring& text);

}  // namespace StringUtils
