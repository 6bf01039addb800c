#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "download/engine/engine_preferences.h"

namespace brakk {

constexpr std::uint32_t defaultPort(bool https) {
    return https ? 443 : 80;
}

// The URL of `path` on the download's server, or of the download itself if `path` is empty. A path gives the same URL
// with and without escapes, except that an escaped reserved character stays escaped: "%2F" is not "/".
std::string requestUrl(const EnginePreferences& preferences, std::string_view path = {});

}  // namespace brakk
