#pragma once

#include <string>

#include "notifications/core/display_name.h"
#include "notifications/core/json_payload.h"

namespace RoriZazurOZ {

// Who did what a notification tells of.
struct Person {
    DisplayName firstName;
    DisplayName lastName;
    std::string avatar;
    std::string profileUrl;

    // Appends the fields that fill this record from the payload's "user" object.
    void addFields(JsonFields& fields);

    // The full name, in the order of the user's language.
    std::string plainName() const;
    std::string htmlName() const;
};

}  // namespace RoriZazurOZ
