// Reads and writes JSON text under the payloads' rule that letter case does not tell member names apart.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <json/value.h>

namespace RoriZazurOZ::JsonText {

// Names of one object that differ only in ASCII case become one member, with the first spelling and the last value.
// Comments are dropped. Never throws; nullopt when the text is not JSON or nests too deeply.
std::optional<Json::Value> read(std::string_view text);

// Indented by three blanks a level, with members in case-blind order, and ending in a line break.
std::string toStyledString(const Json::Value& value);

}  // namespace RoriZazurOZ::JsonText
