#pragma once

#include <cstdint>
#include <string>

namespace RoriZazurOZ {

// How long ago `thenMs` was, such as "5 mins ago". Empty for a moment less than five seconds ahead.
std::string relativeTimeText(std::int64_t thenMs, std::int64_t nowMs);

}  // namespace RoriZazurOZ
