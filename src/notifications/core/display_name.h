#pragma once

#include <string>

namespace RoriZazurOZ {

// Outside text that is shown both in a toast, which is plain, and inside message HTML, where it must be escaped.
// Only the raw form is kept, so it can never be escaped twice.
struct DisplayName {
    std::string raw;

    std::string html() const;
};

}  // namespace RoriZazurOZ
