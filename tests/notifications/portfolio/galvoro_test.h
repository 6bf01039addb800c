#pragma once

#include <string>

#include "notifications/core/vocabulary.h"
#include "support/panel_test.h"

namespace RoriZazurOZ {

// Every member that some kind reads, so that a kind that takes the wrong one shows. Each name needs escaping.
inline const std::string kAllDetails = R"(
    "user": {"firstName": "A<n", "lastName": "L&\"e", "avatar": "ann.png?a&b", "url": "http://g.example/ann"},
    "project": {"name": "P<", "url": "http://g.example/project", "icon": "project.png"},
    "wip": {"name": "W<", "url": "https://g.example/wip", "icon": "wip.png"},
    "collection": {"name": "C&", "url": "http://g.example/collection", "icons": ["1.png", null, "3.png"]},
    "comment": "<i>", "network": "N&")";

inline constexpr const char* kProfilePage = "https://g.example/ann";
inline constexpr const char* kProjectPage = "https://g.example/project";
inline constexpr const char* kWipPage = "https://g.example/wip";
inline constexpr const char* kCollectionPage = "https://g.example/collection";

// `members` are those of the payload's root object.
inline host::Notification galvoro(const std::string& id, const std::string& subType,
                                  const std::string& members = kAllDetails) {
    return {.id = id, .type = types::kPortfolio, .subType = subType, .payload = '{' + members + '}'};
}

class GalvoroTest : public support::PanelTest {
protected:
    void SetUp() override { openPanel(); }

    // The page that was opened since the records were cleared; empty when there was none.
    std::string openedPage() const {
        EXPECT_LE(host.container.jumps.count(), 1);
        return host.container.jumps.has() ? host.container.jumps.last().url : "";
    }
};

}  // namespace RoriZazurOZ
