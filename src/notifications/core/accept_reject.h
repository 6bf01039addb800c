#pragma once

#include <map>
#include <string>
#include <string_view>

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

// Whether a request may leave the module with the user's token in it.
enum class TokenCheck { Ready, NotHttps, NoToken };

// Puts the user's token into `request` wherever it asks for one: into an "Authorization" header, as "Bearer " and the
// token, and in place of the first `urlPlaceholder` of the URL when one is given. A family that gives a placeholder
// needs the token even for a request that does not carry it. A request that carries the token may go only to an
// https URL, its scheme in any letter case. Unless the answer is Ready, `request` is unchanged and a line at level 40
// says why. Nothing here logs the token. Blocks for the container's answer; any thread.
TokenCheck addAccessToken(NotificationAcceptRejectUrlDetails& request, std::string_view urlPlaceholder = {});

}  // namespace RoriZazurOZ
