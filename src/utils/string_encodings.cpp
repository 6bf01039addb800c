/*
 * Makes UUIDs, converts bytes to and from Base64, escapes and unescapes URL text, and inflates
 * gzip data. Base64 works in groups of three bytes and four digits: the public functions check
 * their arguments, cut or collect the groups and hand each one to a helper. Results are built in a
 * local string and reach the caller's only once the whole input has proved good, which is what
 * leaves the output intact on failure; gunzipping differs, as it empties its output first.
 */
#include "utils/string_encodings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#define ZLIB_CONST
#include <uuid/uuid.h>
#include <zlib.h>

#include "platform/c_handle.h"
#include "utils/log.h"
#include "utils/text_operations.h"
#include "utils/utf8.h"

namespace StringUtils {
namespace {

constexpr const char* kComponent = "StringUtils";

constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';
constexpr std::size_t kBytesPerGroup = 3;
constexpr std::size_t kDigitsPerGroup = 4;

constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::string_view kUnreservedMarks = "-_.!~*'()";

// To zlib, 16 added to the window bits means a gzip wrapper and nothing else, so a bare zlib
// stream is refused.
constexpr int kGzipOnlyWindowBits = 16 + MAX_WBITS;
constexpr std::size_t kInflateChunkSize = 16 * 1024;

// Appends one to three bytes as four digits.
void EncodeGroup(std::string_view bytes, std::string& out) {
    // Missing bytes count as zero. "M" (0x4D) becomes the 24 bits 0x4D0000, whose first two digits
    // are 19 and 16, giving "TQ==".
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kBytesPerGroup; ++i) {
        bits = bits << 8 | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0U);
    }
    for (std::size_t i = 0; i < kDigitsPerGroup; ++i) {
        // n bytes need n + 1 digits; padding fills the other places.
        out += i <= bytes.size() ? kBase64Alphabet[bits >> (18 - 6 * i) & 0x3F] : kPadding;
    }
}

// Appends the bytes of four digits. False if padding stands where it may not.
bool DecodeGroup(std::string_view digits, std::string& out) {
    // One digit holds only six bits, less than a byte, so "T===" fails. So does "TQ=A", where a
    // digit follows padding.
    const std::size_t unpadded = std::min(digits.find(kPadding), kDigitsPerGroup);
    if (unpadded < 2 || digits.find_first_not_of(kPadding, unpadded) != std::string_view::npos) {
        return false;
    }
    std::uint32_t bits = 0;
    for (const char digit : digits) {
        const std::size_t value = kBase64Alphabet.find(digit);
        // Padding is not in the alphabet and adds six zero bits, so the group always fills 24 bits
        // and the shifts below hold.
        bits = bits << 6 | (value == std::string_view::npos ? 0 : value);
    }
    // Yields one byte fewer than there are digits: "TQ==" has two, so only the top byte, "M", is
    // appended.
    for (std::size_t i = 0; i + 1 < unpadded; ++i) {
        out += static_cast<char>(bits >> (16 - 8 * i));
    }
    return true;
}

// Collects digits into groups of four, passing over characters outside the accepted range. '='
// lies between '0' and 'z', which is how padding gets into a group. Text with nothing to collect
// decodes to an empty string.
std::optional<std::string> Decode(std::string_view text) {
    std::string bytes;
    std::string group;
    for (const char character : text) {
        // The punctuation between '0' and 'z' takes a place in the group too, with the value 0.
        if ((character >= '0' && character <= 'z') || character == '+' || character == '/') {
            group += character;
        }
        if (group.size() == kDigitsPerGroup) {
            if (!DecodeGroup(group, bytes)) {
                return std::nullopt;
            }
            group.clear();
        }
    }
    // One to three characters left over mean an incomplete group, hence the need for padding.
    return group.empty() ? std::optional(std::move(bytes)) : std::nullopt;
}

std::string PercentEscape(char character) {
    // Unsigned, since a negative char would index outside the digit table.
    const auto byte = static_cast<unsigned char>(character);
    return {'%', kHexDigits[byte / 16], kHexDigits[byte % 16]};
}

bool IsUnreserved(char character) {
    return IsAsciiLetter(character) || IsAsciiDigit(character) ||
           kUnreservedMarks.find(character) != std::string_view::npos;
}

// Reads exactly two hexadecimal digits of either case. `std::from_chars` accepts no blank, sign or
// "0x", so a short pair such as "4" or a bad one such as "4G" ends early and gives nothing.
std::optional<char> ReadHexPair(std::string_view digits) {
    unsigned char byte = 0;
    const char* const end = std::from_chars(digits.data(), digits.data() + digits.size(), byte, 16).ptr;
    return end - digits.data() == 2 ? std::optional(static_cast<char>(byte)) : std::nullopt;
}

}  // namespace

std::string GUIDString() {
    uuid_t uuid;
    uuid_generate_random(uuid);
    std::array<char, UUID_STR_LEN> text{};
    uuid_unparse_upper(uuid, text.data());
    return text.data();
}

bool GUIDString(std::string& out) {
    out = GUIDString();
    return true;
}

// Expects 32 hexadecimal digits once the punctuation is gone: they make 16 bytes, then 24 Base64
// characters, of which 22 stay. `guid` changes only on success.
bool GUIDToBase64(std::string& guid, tavik::AbstractLogger* logger) {
    std::string digits = guid;
    std::erase_if(digits, [](char character) { return character == '{' || character == '}' || character == '-'; });
    std::string bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        bytes += static_cast<char>(std::strtol(digits.substr(i, 2).c_str(), nullptr, 16));
    }

    std::string encoded;
    if (!EncodeDataInBase64(bytes.data(), static_cast<int>(bytes.size()), encoded)) {
        TAVIK_LOG_TO(logger, Warn, kComponent, "Failed to convert GUID to Base64");
        return false;
    }
    std::ranges::replace(encoded, '/', '_');
    std::ranges::replace(encoded, '+', '-');
    guid = encoded.substr(0, encoded.size() - 2);  // sixteen bytes end in "=="
    return true;
}

bool EncodeDataInBase64(const char* data, int length, std::string& out, tavik::AbstractLogger* logger) {
    if (data == nullptr || length <= 0) {
        TAVIK_LOG_TO(logger, Warn, kComponent, "Invalid arguments to utilEncodeDataInBase64.");
        return false;
    }
    const std::string_view bytes(data, length);
    std::string encoded;
    for (std::size_t i = 0; i < bytes.size(); i += kBytesPerGroup) {
        EncodeGroup(bytes.substr(i, kBytesPerGroup), encoded);
    }
    // Appended last, so `data` may point into `out`.
    out += encoded;
    return true;
}

bool DecodeBase64Data(const char* data, int length, std::string& out, tavik::AbstractLogger* logger) {
    if (data == nullptr || length <= 0) {
        TAVIK_LOG_TO(logger, Warn, kComponent, "Invalid arguments to utilDecodeBase64Data.");
        return false;
    }
    auto bytes = Decode(std::string_view(data, length));
    if (!bytes) {
        TAVIK_LOG_TO(logger, Warn, kComponent, "Failed to decode from base 64.");
        return false;
    }
    out = std::move(*bytes);
    return true;
}

// `outLength` is set on every success, so a null `out` just asks for the size. With no bytes
// `*out` is left untouched; a caller that will delete it should set it to null beforehand.
bool DecodeBase64Data(const char* data, int length, unsigned char** out, int& outLength,
                      tavik::AbstractLogger* logger) {
    std::string bytes;
    if (!DecodeBase64Data(data, length, bytes, logger)) {
        return false;
    }
    outLength = static_cast<int>(bytes.size());
    if (out != nullptr && !bytes.empty()) {
        *out = new unsigned char[bytes.size()];
        std::ranges::copy(bytes, *out);
    }
    return true;
}

bool GetURLEncodedString(std::string& text) {
    if (!IsValidUTF8(text)) {
        return false;
    }
    std::string encoded;
    for (const char character : text) {
        // Works byte by byte, so a two-byte character becomes two escapes: "é" gives "%C3%A9".
        encoded += IsUnreserved(character) ? std::string{character} : PercentEscape(character);
    }
    text = std::move(encoded);
    return true;
}

std::string EscapeForUrl(std::string_view text, std::string_view alsoKept) {
    constexpr std::string_view kMarks = "-._~";
    std::string escaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char character = text[i];
        // A '%' stays only if two hexadecimal digits follow, so escaping twice changes nothing
        // more: "50%" becomes "50%25", which is then kept.
        const bool kept = IsAsciiLetter(character) || IsAsciiDigit(character) ||
                          kMarks.find(character) != std::string_view::npos ||
                          alsoKept.find(character) != std::string_view::npos ||
                          (character == '%' && ReadHexPair(text.substr(i + 1, 2)));
        escaped += kept ? std::string{character} : PercentEscape(character);
    }
    return escaped;
}

bool GetURLDecodedString(std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i] == '+' ? ' ' : text[i];
        } else if (const auto byte = ReadHexPair(std::string_view(text).substr(i + 1, 2))) {
            decoded += *byte;
            i += 2;
        } else {
            return false;
        }
    }
    // Checked on the whole result, because the bytes of one character may come from several
    // escapes.
    if (!IsValidUTF8(decoded)) {
        return false;
    }
    text = std::move(decoded);
    return true;
}

bool GunzipString(const std::string& compressed, std::string& out) {
    return GunzipBounded(compressed, SIZE_MAX, out) == GunzipResult::Inflated;
}

GunzipResult GunzipBounded(std::string_view compressed, std::size_t limit, std::string& out) {
    // Happens before any input is read, so `compressed` must not be a view of `out`.
    out.clear();
    z_stream stream{};
    if (compressed.empty()) {
        return GunzipResult::Inflated;
    }
    // zlib counts the input in a `uInt`, which a larger size would not fit.
    if (compressed.size() > UINT_MAX || inflateInit2(&stream, kGzipOnlyWindowBits) != Z_OK) {
        return GunzipResult::Broken;
    }
    const platform::CHandle<z_stream, inflateEnd> closer(&stream);
    stream.next_in = reinterpret_cast<const Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());

    std::string inflated;
    std::array<char, kInflateChunkSize> chunk{};
    int status = Z_OK;
    // Runs until zlib reports something other than progress. Input that breaks off ends in an
    // error status, not in Z_STREAM_END, and so counts as broken.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = chunk.size();
        status = inflate(&stream, Z_SYNC_FLUSH);
        const std::size_t produced = chunk.size() - stream.avail_out;
        // `inflated` never passes `limit`, so the subtraction cannot wrap. With a limit of 20000
        // and 16384 bytes held, 3616 more still fit; exactly `limit` bytes are allowed.
        if (produced > limit - inflated.size()) {
            return GunzipResult::TooLarge;
        }
        inflated.append(chunk.data(), produced);
    }
    if (status != Z_STREAM_END) {
        return GunzipResult::Broken;
    }
    out = std::move(inflated);
    return GunzipResult::Inflated;
}

}  // namespace StringUtils
