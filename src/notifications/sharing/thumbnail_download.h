#pragma once

#include <optional>
#include <string>

#include "notifications/sharing/asset_reference.h"

namespace RoriZazurOZ {

// Looks a file up at the storage service, downloads its thumbnail under a fresh name and returns that path.
// It blocks, so it belongs on the job pool. A failure is logged, with `assetUrl` for the file; the end of the session
// cuts it short. Both requests carry the user's token, so nothing is sent unless the service's address is https.
std::optional<std::string> downloadThumbnail(const AssetReference& asset, const std::string& assetUrl);

}  // namespace RoriZazurOZ
