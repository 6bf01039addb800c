#pragma once

#include <optional>
#include <string>

#include "utils/xml_parser.h"

namespace RoriZazurOZ {

// One <notification> element of the engine, read once. The fields are as received; an absent element is nullopt.
struct NotificationDocument {
    static NotificationDocument fromNode(const TavikUtils::XMLParser& parser, TavikUtils::XMLNode* node);

    std::string text;  // the whole element, for log lines
    std::optional<std::string> id;
    std::optional<std::string> type;
    std::optional<std::string> subType;
    std::optional<std::string> state;
    std::optional<std::string> sourceContext;
    std::optional<std::string> timestamp;
    std::optional<std::string> cloudId;
    std::optional<std::string> payload;  // XML or JSON, by family
};

}  // namespace RoriZazurOZ
