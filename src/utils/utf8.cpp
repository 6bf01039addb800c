/*
 * Checks, repairs and converts Unicode text, with utf8proc doing the decoding, encoding and
 * composing. `TakeCharacter` is the step that validation and repair share: it shortens the
 * caller's view by what it consumed, so their loops run until the view is empty. UTF-16 is decoded
 * by hand, joining surrogate pairs before each character is encoded as UTF-8.
 */
#include "utils/utf8.h"

#include <array>
#include <cstdlib>

#include <utf8proc.h>

#include "platform/c_handle.h"

namespace StringUtils {
namespace {

constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastLowSurrogate = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
// Each half of a surrogate pair carries ten bits of the character.
constexpr int kBitsPerSurrogate = 10;

const utf8proc_uint8_t* Bytes(std::string_view text) {
    return reinterpret_cast<const utf8proc_uint8_t*>(text.data());
}

bool IsHighSurrogate(char32_t unit) {
    return unit >= kFirstHighSurrogate && unit < kFirstLowSurrogate;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= kFirstLowSurrogate && unit <= kLastLowSurrogate;
}

void AppendCharacter(std::string& text, char32_t character) {
    std::array<utf8proc_uint8_t, 4> bytes{};
    const auto length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(character), bytes.data());
    text.append(bytes.begin(), bytes.begin() + length);
}

}  // namespace

// `text` must not be empty, since a failure also removes a byte. Taking just one lets the next
// call resume right behind it. Test the optional and not its value: U+0000 is a valid character.
std::optional<char32_t> TakeCharacter(std::string_view& text) {
    utf8proc_int32_t character = 0;
    const auto length = utf8proc_iterate(Bytes(text), std::ssize(text), &character);
    if (length <= 0) {
        text.remove_prefix(1);
        return std::nullopt;
    }
    text.remove_prefix(length);
    return character;
}

bool IsValidUTF8(std::string_view text) {
    while (!text.empty()) {
        if (!TakeCharacter(text)) {
            return false;
        }
    }
    return true;
}

std::string ReplaceInvalidUTF8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::string_view rest = text; !rest.empty();) {
        const std::string_view character = rest;
        if (TakeCharacter(rest)) {
            // The view has shrunk by the length of the character, so the difference in size gives
            // its bytes.
            result.append(character.substr(0, character.size() - rest.size()));
        } else {
            // One replacement for each byte that fails: a three-byte character cut after two bytes
            // gives two.
            result.append(kUTF8ReplacementCharacter);
        }
    }
    return result;
}

// A byte order mark selects the order and is dropped; without one the text is read as
// little-endian. An odd length or an unpaired surrogate gives nothing.
std::optional<std::string> UTF16ToUTF8(std::string_view bytes) {
    if (bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    const bool bigEndian = bytes.starts_with("\xFE\xFF");
    if (bigEndian || bytes.starts_with("\xFF\xFE")) {
        bytes.remove_prefix(2);
    }
    // Needs two bytes left. The even length checked above ensures that, as bytes are removed only
    // in pairs.
    const auto takeUnit = [&]() -> char32_t {
        const char32_t first = Bytes(bytes)[0];
        const char32_t second = Bytes(bytes)[1];
        bytes.remove_prefix(2);
        return bigEndian ? first << 8 | second : second << 8 | first;
    };

    std::string text;
    while (!bytes.empty()) {
        char32_t character = takeUnit();
        if (IsLowSurrogate(character)) {
            return std::nullopt;
        }
        if (IsHighSurrogate(character)) {
            // At the end of the text 0 stands in, which is no low surrogate, so a lone high one
            // fails below.
            const char32_t low = bytes.empty() ? 0 : takeUnit();
            if (!IsLowSurrogate(low)) {
                return std::nullopt;
            }
            // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            character = kFirstSupplementary + ((character - kFirstHighSurrogate) << kBitsPerSurrogate) +
                        (low - kFirstLowSurrogate);
        }
        AppendCharacter(text, character);
    }
    return text;
}

bool UTF8ToNFCNative(const std::string& text, std::string& out) {
    utf8proc_uint8_t* composed = nullptr;
    const auto length = utf8proc_map(Bytes(text), std::ssize(text), &composed,
                                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    // utf8proc allocates the result with malloc, so it has to go back through `std::free`.
    const platform::CHandle<utf8proc_uint8_t, std::free> owner(composed);
    // A negative length is an error, such as invalid UTF-8; the text is then passed on uncomposed
    // and the result is still true.
    out = length < 0 ? text : std::string(composed, composed + length);
    return true;
}

bool UTF8ToNFCNative(const char* text, std::string& out) {
    return UTF8ToNFCNative(std::string(text != nullptr ? text : ""), out);
}

}  // namespace StringUtils
