#pragma once

#include <map>
#include <string>

#include "notifications/core/json_payload.h"

namespace RoriZazurOZ {

// The HTTP request that accepts or rejects an invitation, as its payload describes it.
struct NotificationAcceptRejectUrlDetails {
    std::string url;
    std::string type;  // the method
    std::string bodyString;
    std::map<std::string, std::string> headers;

    // Appends the fields that fill this record from the object at `path`, such as ".acceptRequest".
    void addFields(JsonFields& fields, const std::string& path);
};

}  // namespace RoriZazurOZ
