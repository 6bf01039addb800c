// How a commented file is named to the storage service. Nothing here touches the network.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace RoriZazurOZ {

struct AssetReference {
    std::string region;  // as the payload gives it
    std::string assetID;
    std::string location;

    // Takes `location` from the query of the file's web page, and `assetID` from its last path element. Nothing is
    // percent-decoded. False, with `assetID` left alone, when the URL has no such element.
    bool getAssetIDAndLocation(const std::string& assetUrl);

    // The payload's region, or else the one that the location hints at.
    std::optional<std::string> getRegion() const;
    // "REGION/ID". `assetUrl` names the file in the log.
    std::optional<std::string> getMappedAssetID(const std::string& assetUrl) const;
};

// The path and query of the look-up. No character of the id can add a parameter or end the query.
std::string resolvePath(std::string_view mappedAssetID);

// Where the thumbnail of the asset at `assetURI` is. That text comes from a response and the request will carry the
// user's token, so the answer is nullopt unless it keeps the scheme, host and port of `serverUrl`.
std::optional<std::string> thumbnailUrl(const std::string& serverUrl, const std::string& assetURI);

}  // namespace RoriZazurOZ
