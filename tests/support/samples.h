// The smallest notifications that the module accepts, for tests that are not about any one kind.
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

// The toast's message is the id. `onClick` holds the JSON members that say what a click on the toast does.
inline host::Notification entryWithToast(const std::string& id, const std::string& onClick = "") {
    host::Notification notification = entry(id);
    notification.payload = R"({"timeline": {"content": "News"}, "ostray": {"title": "News", "message": ")" + id +
                           R"(", "onOSTrayClick": {)" + onClick + "}}}";
    return notification;
}

// Something that Ada King did on the portfolio network. Unlike `entry`, it obeys the show-switches and has a toast.
inline host::Notification fromAda(const std::string& id, const char* subType, std::int64_t timestamp = 0,
                                  const std::string& comment = "") {
    return {.id = id,
            .type = RoriZazurOZ::types::kPortfolio,
            .subType = subType,
            .payload = R"({"user": {"firstName": "Ada", "lastName": "King", "url": "https://people.example/ada"}, )"
                       R"("project": {"name": "Dawn"}, "comment": ")" +
                       comment + R"("})",
            .timestamp = timestamp};
}

inline host::Notification follower(const std::string& id, std::int64_t timestamp = 0) {
    return fromAda(id, RoriZazurOZ::subtypes::kUserFollower, timestamp);
}

// A timeline entry whose thumbnail the job pool downloads.
inline host::Notification assetComment(const std::string& id) {
    return {.id = id,
            .type = RoriZazurOZ::types::kFolder,
            .subType = RoriZazurOZ::subtypes::kAssetComment,
            .payload = R"({"comment": "Nice", "asset": {"url": "https://files.example/?location=/us1/)" + id + "\"}}"};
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

// The product is called "Sketch".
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
