// What the payloads of the portfolio network can tell. Each kind of notification uses only some of it.
#pragma once

#include <string>
#include <vector>

#include "notifications/core/display_name.h"
#include "notifications/core/person.h"

namespace RoriZazurOZ {

using GalvoroUserDetails = Person;

// A project, or a work in progress.
struct GalvoroProjectDetails {
    DisplayName name;
    std::string url;
    std::string icon;
};

struct GalvoroCollectionDetails {
    DisplayName name;
    std::string url;
    std::vector<std::string> icons;
};

struct GalvoroDetails {
    GalvoroUserDetails user;
    GalvoroProjectDetails project;
    GalvoroCollectionDetails collection;
    DisplayName comment;
    DisplayName network;  // the social network on which the user has this friend
};

}  // namespace RoriZazurOZ
