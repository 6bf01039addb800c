/*
 * Searches, cuts, joins and recases text, returning new strings for the most part. Replacing and
 * splitting share one loop: find the next match, take what stands before it, then move a view past
 * the match, so that nothing is scanned twice. Both search through `Find`, whose treatment of
 * empty patterns is what lets these loops end. The case functions apply the header's ASCII rules
 * to one char at a time.
 */
#include "utils/text_operations.h"

#include <algorithm>
#include <utility>

namespace StringUtils {
namespace {

constexpr std::size_t kNotFound = std::string_view::npos;
constexpr wchar_t kLastLatin1 = 0xFF;

// `std::string_view::find` reports an empty pattern at position 0. The callers would then advance
// by nothing and loop forever.
std::size_t Find(std::string_view text, std::string_view wanted) {
    return wanted.empty() ? kNotFound : text.find(wanted);
}

}  // namespace

void Replace(std::string& text, const std::string& from, const std::string& to) {
    text = StringFindAndReplace(text, from, to);
}

std::string StringFindAndReplace(const std::string& text, const std::string& from, const std::string& to) {
    std::string result;
    std::string_view rest = text;
    for (std::size_t at = Find(rest, from); at != kNotFound; at = Find(rest, from)) {
        result.append(rest.substr(0, at)).append(to);
        // Skips the whole match, so matches do not overlap: replacing "aa" by "b" in "aaa" gives
        // "ba".
        rest.remove_prefix(at + from.size());
    }
    result.append(rest);
    return result;
}

std::vector<std::string> Split(std::string_view text, std::string_view delimiter) {
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    for (std::size_t at = Find(text, delimiter); at != kNotFound; at = Find(text, delimiter)) {
        pieces.emplace_back(text.substr(0, at));
        text.remove_prefix(at + delimiter.size());
    }
    // The rest after the last delimiter, even if empty: "a,,b," gives "a", "", "b" and "". Without
    // a match it is the whole text.
    pieces.emplace_back(text);
    return pieces;
}

int SplitStrings(std::vector<std::string>& out, const std::string& text, const std::string& delimiter) {
    out = Split(text, delimiter);
    return static_cast<int>(out.size());
}

// With the delimiters "," and ";", "a;b,c" gives "a;b" and "c", as the order of the list counts,
// not the position in the text. An empty text appends one empty piece, unlike `Split`.
int SplitStrings(std::vector<std::string>& out, const std::string& text, const std::vector<std::string>& delimiters) {
    const std::size_t before = out.size();
    std::string rest = text;
    do {
        // Empties `rest`, so the loop ends unless a delimiter refills it, each time with a shorter
        // text.
        const std::string whole = std::exchange(rest, {});
        out.push_back(whole);
        for (const std::string& delimiter : delimiters) {
            if (const std::size_t at = Find(whole, delimiter); at != kNotFound && rest.empty()) {
                out.back() = whole.substr(0, at);
                rest = whole.substr(at + delimiter.size());
            }
        }
    } while (!rest.empty());
    return static_cast<int>(out.size() - before);
}

std::string CombineStrings(const std::vector<std::string>& parts, const std::string& separator) {
    std::string result;
    for (const std::string& part : parts) {
        // Compares addresses, not values, so a later part equal to the first still gets its
        // separator.
        if (&part != &parts.front()) {
            result += separator;
        }
        result += part;
    }
    return result;
}

std::string Trim(const std::string& text, const std::string& characters) {
    const std::size_t first = text.find_first_not_of(characters);
    // For "  ab " and a blank, `first` is 2 and the last kept position 3, so the length is 3 + 1 -
    // 2 = 2. Text made only of `characters` gives an empty string.
    return first == kNotFound ? std::string() : text.substr(first, text.find_last_not_of(characters) + 1 - first);
}

std::string& AppendQuotedString(std::string& list, const std::string& value) {
    // An empty value still adds '', so the list is no longer empty and the next value gets its
    // comma.
    return list += (list.empty() ? "'" : ",'") + StringFindAndReplace(value, "'", "''") + "'";
}

std::string ToLower(std::string_view text) {
    std::string result(text);
    // The lambda selects the char overload. Bytes of multi-byte UTF-8 characters are not ASCII
    // letters and pass unchanged.
    std::ranges::transform(result, result.begin(), [](char character) { return ToLower(character); });
    return result;
}

std::string ToUpper(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), [](char character) { return ToUpper(character); });
    return result;
}

bool EqualsIgnoreCase(std::string_view left, std::string_view right) {
    return std::ranges::equal(left, right, [](char a, char b) { return ToLower(a) == ToLower(b); });
}

bool IsMultiByte(const std::wstring& text) {
    return std::ranges::any_of(text, [](wchar_t character) { return character > kLastLatin1; });
}

}  // namespace StringUtils
