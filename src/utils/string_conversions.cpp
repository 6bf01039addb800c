/*
 * Turns numbers and pointers into text and back, and copies text into fixed buffers. Native text
 * and UTF-8 are the same bytes here, so the paired functions end in a plain copy or call each
 * other. Integers are read in layers: `NativeStringToInt` clamps what `UTF8ToLong` returns, while
 * `NativeStringToLong` and `NativeStrToPtr` look for a hexadecimal prefix first and otherwise fall
 * back to it.
 */
#include "utils/string_conversions.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <system_error>

#include "utils/log.h"

namespace StringUtils {
namespace {

constexpr const char* kComponent = "StringUtils";
constexpr std::size_t kLongestFormattedText = 4095;
constexpr int kDecimals = 6;

// The prefix must open the text: "-0x1F" counts as decimal, where reading stops at the x and gives
// 0.
bool IsHexadecimal(const std::string& text) {
    return text.starts_with("0x") || text.starts_with("0X");
}

}  // namespace

std::string NativeToUTF8(const std::string& text) {
    return text;
}

bool NativeToUTF8(const std::string& text, std::string& out) {
    out = text;
    return true;
}

bool NativeToUTF8(const char* text, std::string& out) {
    out = text != nullptr ? text : "";
    return true;
}

std::string UTF8ToNative(const std::string& text) {
    return text;
}

bool UTF8ToNative(const std::string& text, std::string& out) {
    return NativeToUTF8(text, out);
}

bool UTF8ToNative(const char* text, std::string& out) {
    return NativeToUTF8(text, out);
}

std::string IntToUTF8(int value) {
    return std::to_string(value);
}

std::string LongToUTF8(long value) {
    return std::to_string(value);
}

std::string IntToNativeString(int value) {
    return std::to_string(value);
}

bool IntToNativeString(int value, std::string& out) {
    return LongToNativeString(value, out);
}

bool LongToNativeString(long long value, std::string& out) {
    out = std::to_string(value);
    return true;
}

bool DoubleToNativeString(double value, std::string& out) {
    // Room for the longest fixed form: 308 + 4 + 6 = 318 characters, while a sign, 309 digits, a
    // point and six decimals need 317.
    std::array<char, std::numeric_limits<double>::max_exponent10 + sizeof("-0.") + kDecimals> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, kDecimals);
    // `std::to_chars` writes no terminator, so its end pointer bounds the text.
    out.assign(text.data(), end.ptr);
    return true;
}

bool PtrToNativeStr(const void* pointer, std::string& out) {
    out = StdStringFromStringWithFormat("%p", pointer);
    return true;
}

std::string StdStringFromStringWithFormat(const char* format, ...) {
    std::array<char, kLongestFormattedText + 1> text{};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    // Converted from a char pointer, so the text ends at the first zero byte, even one that %c
    // wrote.
    return text.data();
}

int NativeStringToInt(const std::string& text) {
    using Limits = std::numeric_limits<int>;
    // Clamps in 64 bits before narrowing: "3000000000" gives 2147483647 instead of wrapping.
    return static_cast<int>(std::clamp<std::int64_t>(UTF8ToLong(text), Limits::min(), Limits::max()));
}

int UTF8ToInt(const std::string& text) {
    return NativeStringToInt(text);
}

std::int64_t UTF8ToLong(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

std::int64_t NativeStringToLong(const std::string& text) {
    return IsHexadecimal(text) ? std::strtoll(text.c_str(), nullptr, 16) : UTF8ToLong(text);
}

void* NativeStrToPtr(const std::string& text) {
    // Hexadecimal is read unsigned, because an address in the upper half, such as
    // 0xFFFFFFFFFFFFFFF0, would saturate at the signed maximum.
    const auto address = IsHexadecimal(text) ? static_cast<std::uintptr_t>(std::strtoull(text.c_str(), nullptr, 16))
                                             : static_cast<std::uintptr_t>(UTF8ToLong(text));
    return reinterpret_cast<void*>(address);  // NOLINT(performance-no-int-to-ptr): that is the job
}

bool StringCopy(char* dest, int destSize, const char* src, int srcLength, tavik::AbstractLogger* logger) {
    if (dest == nullptr || src == nullptr) {
        TAVIK_LOG_TO(logger, Warn, kComponent, "srcPtr or dstPtr is NULL");
        return false;
    }
    if (destSize <= 0 || srcLength <= 0) {
        TAVIK_LOG_TO(logger, Warn, kComponent, "destination or source length is zero");
        return false;
    }
    const std::string_view text = src;
    // Keeps one byte for the terminator, which `copy` does not write: with a `destSize` of 4,
    // "abcd" leaves "abc" in `dest` and the result is false.
    const std::size_t copied = text.copy(dest, destSize - 1);
    dest[copied] = '\0';
    if (copied < text.size()) {
        TAVIK_LOG_TO(logger, Warn, kComponent, "Failed to Copy SrcStr to DestStr, error: destination buffer is small");
        return false;
    }
    return true;
}

std::string GetLastErrorString(int error) {
    // Read first, before building the message can change errno.
    const int number = error == -1 ? errno : error;
    return "Error " + std::to_string(number) + " " + std::generic_category().message(number);
}

}  // namespace StringUtils
