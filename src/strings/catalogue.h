#pragma once

#include <span>
#include <string_view>

#include "strings/display_text.h"

namespace RoriZazurOZ {

struct CatalogueEntry {
    enum class Request { InBatch, Alone };

    DisplayText text;
    // The key with its English default, as the localisation service expects and echoes it.
    std::string_view fullKey;
    Request request = Request::InBatch;
};

// Every display text, in the order in which they are requested.
std::span<const CatalogueEntry> displayCatalogue();

}  // namespace RoriZazurOZ
