#include "context/allow_list.h"

#include <algorithm>

#include "utils/string_utils.h"

namespace RoriZazurOZ {
namespace {

constexpr std::string_view kWildcard = "xx.";
constexpr std::string_view kSchemeEnd = "://";
// Browsers read a backslash as a slash.
constexpr std::string_view kHostEnds = "/?#\\";

// Where the host, with its port, stands in an address.
struct HostSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

HostSpan hostSpanOf(std::string_view url) {
    HostSpan host;
    const std::size_t schemeEnd = url.find(kSchemeEnd);
    if (schemeEnd < url.find_first_of(kHostEnds)) {
        host.begin = schemeEnd + kSchemeEnd.size();
    }
    host.end = std::min(url.find_first_of(kHostEnds, host.begin), url.size());
    return host;
}

bool isPort(std::string_view text) {
    return text.starts_with(':') && std::ranges::all_of(text.substr(1), StringUtils::IsAsciiDigit);
}

// A prefix names the whole host, or only the scheme.
bool prefixAdmits(std::string_view prefix, std::string_view url, HostSpan host) {
    return url.starts_with(prefix) && (prefix.size() >= host.end || prefix.size() == host.begin ||
                                       isPort(url.substr(prefix.size(), host.end - prefix.size())));
}

// The domain comes once between the prefix and the next slash, right before that slash.
bool patternAdmits(std::string_view prefix, std::string_view domain, std::string_view url, HostSpan host) {
    if (!url.starts_with(prefix)) {
        return false;
    }
    const std::size_t slash = std::min(url.find('/', prefix.size()), url.size());
    const std::size_t start = url.substr(0, slash).find(domain, prefix.size());
    if (start == std::string_view::npos || start + domain.size() != slash) {
        return false;
    }
    if (prefix.size() > host.end) {
        return true;  // the wildcard is in the path
    }
    // Within the host it stands for whole labels, so the "xx." that ends a name such as "maxx.com" is none.
    const auto beginsLabel = [&](std::size_t at) { return at == host.begin || url.substr(0, at).ends_with('.'); };
    return slash == host.end && beginsLabel(prefix.size()) && beginsLabel(start);
}

}  // namespace

bool allowListEntryAdmits(std::string_view entry, std::string_view url) {
    const HostSpan host = hostSpanOf(url);
    if (url.find('@', host.begin) < host.end) {
        return false;
    }
    if (prefixAdmits(entry, url, host)) {
        return true;
    }
    const std::size_t wildcard = entry.find(kWildcard);
    return wildcard != std::string_view::npos &&
           patternAdmits(entry.substr(0, wildcard), entry.substr(wildcard + kWildcard.size()), url, host);
}

}  // namespace RoriZazurOZ
