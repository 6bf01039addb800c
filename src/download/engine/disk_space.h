// How much room is left for a file. `path` need not exist; the nearest folder above it that does is asked.
#pragma once

#include <cstdint>
#include <string>

namespace brakk {

enum class QuotaResult { Failed = -1, NoQuota = 0, Limited = 1 };

// Sets `available` only when the result is Limited.
QuotaResult getQuotaSize(const std::string& path, std::uint64_t& available);

// Whether both the user's quota and the volume have more than `needed` bytes left.
bool hasFreeSpace(const std::string& path, std::uint64_t needed);

}  // namespace brakk
