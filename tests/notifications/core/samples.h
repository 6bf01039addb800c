// The least that the engine can hold of a timeline entry, an invitation and an app update.
#pragma once

#include <cstdint>
#include <string>

#include "host/notification.h"
#include "notifications/core/vocabulary.h"

namespace samples {

inline host::Notification entry(const std::string& id, std::int64_t timestamp = 0) {
    return {.id = id,
            .type = RoriZazurOZ::types::kGeneric,
            .subType = "news",
            .payload = R"({"timeline": {"content": "News"}})",
            .timestamp = timestamp};
}

// Unlike `entry`, it obeys the show-switches and has a toast.
inline host::Notification follower(const std::string& id) {
    return {.id = id,
            .type = RoriZazurOZ::types::kPortfolio,
            .subType = RoriZazurOZ::subtypes::kUserFollower,
            .payload = R"({"user": {"firstName": "Ada", "lastName": "King", "url": "https://people.example/ada"}})"};
}

// `acceptRequest` is a JSON object. The default needs no network.
inline host::Notification invitation(const std::string& id, std::int64_t timestamp = 0,
                                     const std::string& acceptRequest = R"({"method": "POST", "url": "/accept"})") {
    return {.id = id,
            .type = RoriZazurOZ::types::kFolder,
            .subType = RoriZazurOZ::subtypes::kSharingInvite,
            .payload = R"({"folder": {"name": "Plans"}, "acceptRequest": )" + acceptRequest + "}",
            .timestamp = timestamp};
}

inline host::Notification appUpdate(const std::string& id, const std::string& context,
                                    const char* subType = RoriZazurOZ::subtypes::kUpdateAvailable) {
    const host::Element product("product",
                                {host::Element("productName", "Sketch"), host::Element("updateContext", context)});
    return {.id = id, .type = RoriZazurOZ::types::kApps, .subType = subType, .payload = product.toString()};
}

inline host::Notification inState(host::Notification notification, const std::string& state) {
    notification.state = state;
    return notification;
}

}  // namespace samples
