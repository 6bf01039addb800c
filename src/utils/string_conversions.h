// Conversions between text, numbers and pointers. The forms with an out-parameter replace it and are always true.
#pragma once

#include <cstdint>
#include <string>

#include "utils/abstract_logger.h"

namespace StringUtils {

// --- Native text is UTF-8, so these copy; they let a caller say which form it holds. A null text reads as empty.

std::string NativeToUTF8(const std::string& text);
bool NativeToUTF8(const std::string& text, std::string& out);
bool NativeToUTF8(const char* text, std::string& out);
std::string UTF8ToNative(const std::string& text);
bool UTF8ToNative(const std::string& text, std::string& out);
bool UTF8ToNative(const char* text, std::string& out);

// --- To text, whatever the host's locale.

std::string IntToUTF8(int value);
std::string LongToUTF8(long value);
std::string IntToNativeString(int value);
bool IntToNativeString(int value, std::string& out);
bool LongToNativeString(long long value, std::string& out);
// Six decimals.
bool DoubleToNativeString(double value, std::string& out);
bool PtrToNativeStr(const void* pointer, std::string& out);
// printf into a string, cut at 4095 characters.
[[gnu::format(printf, 1, 2)]] std::string StdStringFromStringWithFormat(const char* format, ...);

// --- From text, as atoi reads it: blanks, a sign, digits, and 0 if there are none. A number out of range saturates.

int NativeStringToInt(const std::string& text);
int UTF8ToInt(const std::string& text);
std::int64_t UTF8ToLong(const std::string& text);
// These two read hexadecimal when the very first characters are "0x" or "0X".
std::int64_t NativeStringToLong(const std::string& text);
void* NativeStrToPtr(const std::string& text);

// Copies as much of the zero-terminated `src` as fits and always terminates `dest`. False if the text was cut, a
// pointer is null or a size is not positive.
bool StringCopy(char* dest, int destSize, const char* src, int srcLength, tavik::AbstractLogger* logger = nullptr);

// "Error 2 No such file or directory". -1 stands for the calling thread's errno.
std::string GetLastErrorString(int error = -1);

}  // namespace StringUtils
