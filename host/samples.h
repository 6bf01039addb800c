#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/container.h"
#include "host/notification.h"

namespace host {

// The contents of a sample folder; samples/README.md describes the files. The id of a notification is the place where
// it is written, such as "live.xml:12".
struct Samples {
    // The folder in the source tree.
    static std::filesystem::path defaultFolder();
    // `webUrl` replaces "{web}" in payloads. Throws std::runtime_error, naming the file and line, for a bad file.
    static Samples load(const std::filesystem::path& folder, const std::string& webUrl);

    std::string userId;
    std::vector<std::string> allowList;
    std::vector<Cloud> clouds;

    std::vector<Notification> stored;
    std::vector<Notification> live;
    std::vector<Notification> group;
    std::vector<Notification> comments;
    std::vector<Notification> appOffers;
    std::set<std::string> silentIds;
};

}  // namespace host
