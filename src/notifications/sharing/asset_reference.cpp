#include "notifications/sharing/asset_reference.h"

#include "applet/log.h"
#include "utils/string_encodings.h"
#include "utils/text_operations.h"

namespace RoriZazurOZ {
namespace {

struct RegionHint {
    const char* inLocation;
    const char* region;
};

// The first row that matches wins.
constexpr RegionHint kRegionHints[] = {{"us1", "US"}, {"eu1", "EU"}, {"ap1", "AP"}};

std::string_view queryOf(std::string_view url) {
    url = url.substr(0, url.find('#'));
    const std::size_t mark = url.find('?');
    return mark == std::string_view::npos ? std::string_view() : url.substr(mark + 1);
}

std::optional<std::string> parameterOf(std::string_view query, const std::string& name) {
    for (const std::string& piece : StringUtils::Split(query, "&")) {
        if (piece.starts_with(name + '=')) {
            return piece.substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

// All that stands before the path. Texts that agree in it lead to one server, however a client reads them.
std::string_view originOf(std::string_view url) {
    constexpr std::string_view kAfterScheme = "://";
    const std::size_t scheme = url.find(kAfterScheme);
    return url.substr(0, url.find('/', scheme == std::string_view::npos ? 0 : scheme + kAfterScheme.size()));
}

}  // namespace

bool AssetReference::getAssetIDAndLocation(const std::string& assetUrl) {
    if (assetUrl.empty()) {
        return false;
    }
    const std::string_view query = queryOf(assetUrl);
    if (query.empty()) {
        HOME_LOG(Warn, "Failed to get query parameters from the URL : %s", assetUrl.c_str());
        return false;
    }
    const std::optional<std::string> value = parameterOf(query, "location");
    if (!value) {
        HOME_LOG(Warn, "Failed to get location query parameter from the URL : %s", assetUrl.c_str());
        return false;
    }

    const std::size_t last = value->find_last_not_of("/ ");
    if (last == std::string::npos) {
        return false;
    }
    location = value->substr(0, last + 1);
    const std::size_t slash = location.rfind('/');
    if (slash == std::string::npos) {
        return false;
    }
    assetID = location.substr(slash + 1);
    return true;
}

std::optional<std::string> AssetReference::getRegion() const {
    if (!region.empty()) {
        return region;
    }
    for (const RegionHint& hint : kRegionHints) {
        if (location.find(hint.inLocation) != std::string::npos) {
            return hint.region;
        }
    }
    return std::nullopt;
}

std::optional<std::string> AssetReference::getMappedAssetID(const std::string& assetUrl) const {
    if (assetID.empty()) {
        return std::nullopt;
    }
    const std::optional<std::string> known = getRegion();
    if (!known) {
        HOME_LOG(Warn, "Failed to get region field for the asset comment notification : %s", assetUrl.c_str());
        return std::nullopt;
    }
    return *known + '/' + assetID;
}

std::string resolvePath(std::string_view mappedAssetID) {
    return "/resolve?id=" + StringUtils::EscapeForUrl(mappedAssetID, "/:");
}

std::optional<std::string> thumbnailUrl(const std::string& serverUrl, const std::string& assetURI) {
    std::string url = serverUrl + assetURI + "/:rendition;size=104";
    if (originOf(url) != originOf(serverUrl)) {
        return std::nullopt;
    }
    return url;
}

}  // namespace RoriZazurOZ
