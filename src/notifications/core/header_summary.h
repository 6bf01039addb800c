#pragma once

#include <string>

namespace RoriZazurOZ {

// The invitations that wait for the user.
struct HeaderSummary {
    std::string text;  // empty when there is none
    int count = 0;
    bool allViewed = true;
};

}  // namespace RoriZazurOZ
