// Identifiers, Base64, percent-encoding and gzip. A failure leaves the output as it was unless noted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "utils/abstract_logger.h"

namespace StringUtils {

// A new random UUID: 36 characters, upper case, no braces.
std::string GUIDString();
bool GUIDString(std::string& out);
// Shortens a UUID text, with or without braces, to 22 characters of URL-safe Base64.
bool GUIDToBase64(std::string& guid, tavik::AbstractLogger* logger = nullptr);

// Appends to `out`. Here and in decoding, null or empty input is a failure.
bool EncodeDataInBase64(const char* data, int length, std::string& out, tavik::AbstractLogger* logger = nullptr);
// Replaces `out`. Blanks and line breaks are skipped; padding is required.
bool DecodeBase64Data(const char* data, int length, std::string& out, tavik::AbstractLogger* logger = nullptr);
// If `out` is not null and there are bytes, `*out` becomes an array that the caller releases with delete[].
bool DecodeBase64Data(const char* data, int length, unsigned char** out, int& outLength,
                      tavik::AbstractLogger* logger = nullptr);

// Escapes everything but letters, digits and -_.!~*'(). False for invalid UTF-8.
bool GetURLEncodedString(std::string& text);
// Escapes everything but letters, digits, -._~, the characters of `alsoKept` and the escapes already there.
std::string EscapeForUrl(std::string_view text, std::string_view alsoKept);
// Reads "+" as a blank. False for a broken escape or a result that is not UTF-8.
bool GetURLDecodedString(std::string& text);

// Inflates the first member of a gzip stream; empty input gives empty output. A failure leaves `out` empty.
bool GunzipString(const std::string& compressed, std::string& out);

enum class GunzipResult { Inflated, Broken, TooLarge };
// The same, giving up as soon as the output would pass `limit` bytes, so that it never holds more.
GunzipResult GunzipBounded(std::string_view compressed, std::size_t limit, std::string& out);

}  // namespace StringUtils
