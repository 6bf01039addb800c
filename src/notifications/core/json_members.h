// The members of JSON objects, under the payloads' rule that ASCII letter case does not tell names apart. The library's
// own look-ups and comparisons go by bytes, so values are handled through these instead.
#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include <json/value.h>

namespace RoriZazurOZ::JsonMembers {

// In case-blind order. Empty for anything but an object.
std::vector<std::string> getMemberNames(const Json::Value& value);

// Null when `value` is no object or lacks the member.
const Json::Value* find(const Json::Value& value, std::string_view name);
bool isMember(const Json::Value& value, std::string_view name);
Json::Value get(const Json::Value& value, std::string_view name, const Json::Value& fallback);

// Follows a path of names and indexes, such as ".user.icons[0]". Null when it leads nowhere.
const Json::Value* resolve(const Json::Value& root, std::string_view path);

// A member that is already there keeps its spelling. `object` must be an object or null.
Json::Value& findOrInsert(Json::Value& object, std::string_view name);
// False when there was no such member.
bool removeMember(Json::Value& value, std::string_view name);

// Of two objects or arrays the smaller comes first, and then the first member or element that differs decides: by its
// name, then by its value. Letter case does count in strings.
std::weak_ordering compare(const Json::Value& left, const Json::Value& right);

}  // namespace RoriZazurOZ::JsonMembers
