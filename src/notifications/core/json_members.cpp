/*
 * Looks up, changes and compares JSON members without regard to letter case. Look-ups by name
 * first turn the given name into the spelling stored in the object, through spellingIn, and then
 * use the library's exact access. Comparison recurses: compare passes objects and arrays to
 * helpers that call it again for each pair of children.
 */
#include "notifications/core/json_members.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "utils/text_operations.h"

namespace RoriZazurOZ::JsonMembers {
namespace {

// `name` as `value` spells it, or unchanged if it has no such member.
std::string spellingIn(const Json::Value& value, std::string_view name) {
    for (const std::string& stored : getMemberNames(value)) {
        if (StringUtils::EqualsIgnoreCase(stored, name)) {
            return stored;
        }
    }
    return std::string(name);
}

// `subscript` is an index in brackets.
const Json::Value* findElement(const Json::Value& value, std::string_view subscript) {
    Json::ArrayIndex index = 0;
    const char* end = subscript.data() + subscript.size();
    const auto [rest, error] = std::from_chars(subscript.data() + 1, end, index);
    // The number must be followed by exactly the closing bracket: "[12]" gives 12, while "[1x]",
    // "[-1]" and an index too large for the type all lead to null.
    const bool isIndex = error == std::errc() && std::string_view(rest, end) == "]";
    return isIndex && value.isArray() && index < value.size() ? &value[index] : nullptr;
}

std::weak_ordering compareElements(const Json::Value& left, const Json::Value& right) {
    std::weak_ordering order = left.size() <=> right.size();
    for (Json::ArrayIndex index = 0; std::is_eq(order) && index < left.size(); ++index) {
        order = compare(left[index], right[index]);
    }
    return order;
}

std::weak_ordering compareMembers(const Json::Value& left, const Json::Value& right) {
    const std::vector<std::string> leftNames = getMemberNames(left);
    const std::vector<std::string> rightNames = getMemberNames(right);
    std::weak_ordering order = leftNames.size() <=> rightNames.size();
    for (std::size_t index = 0; std::is_eq(order) && index < leftNames.size(); ++index) {
        // Both lists are in case-blind order, so equal names meet at the same position.
        // {"A":1,"b":2} against {"a":1,"B":3} ties on the first member and is decided by 2 < 3.
        order = StringUtils::ToLower(leftNames[index]) <=> StringUtils::ToLower(rightNames[index]);
        if (std::is_eq(order)) {
            order = compare(left[leftNames[index]], right[rightNames[index]]);
        }
    }
    return order;
}

}  // namespace

std::vector<std::string> getMemberNames(const Json::Value& value) {
    // The library's own call accepts only an object or null, so other kinds must be turned away
    // first.
    if (!value.isObject()) {
        return {};
    }
    std::vector<std::string> names = value.getMemberNames();
    std::ranges::sort(names, {}, [](const std::string& name) { return StringUtils::ToLower(name); });
    return names;
}

const Json::Value* find(const Json::Value& value, std::string_view name) {
    const std::string stored = spellingIn(value, name);
    // The pointer refers into `value`, so it must not be used once that member is removed or the
    // value is gone.
    return value.isObject() && value.isMember(stored) ? &value[stored] : nullptr;
}

bool isMember(const Json::Value& value, std::string_view name) {
    return find(value, name) != nullptr;
}

Json::Value get(const Json::Value& value, std::string_view name, const Json::Value& fallback) {
    const Json::Value* member = find(value, name);
    return member != nullptr ? *member : fallback;
}

const Json::Value* resolve(const Json::Value& root, std::string_view path) {
    const Json::Value* value = &root;
    while (value != nullptr && !path.empty()) {
        // Searching from position 1 keeps the leading separator with its step: ".user.icons[0]" is
        // taken as ".user", ".icons" and "[0]". An empty path skips the loop and gives the root.
        const std::string_view step = path.substr(0, path.find_first_of(".[", 1));
        path.remove_prefix(step.size());
        if (step.starts_with('[')) {
            value = findElement(*value, step);
        } else if (step != ".") {
            value = find(*value, step.starts_with('.') ? step.substr(1) : step);
        }
    }
    return value;
}

Json::Value& findOrInsert(Json::Value& object, std::string_view name) {
    // If no spelling matches, the library inserts a null member under the name as given.
    return object[spellingIn(object, name)];
}

bool removeMember(Json::Value& value, std::string_view name) {
    return value.removeMember(spellingIn(value, name), nullptr);
}

std::weak_ordering compare(const Json::Value& left, const Json::Value& right) {
    if (left.isObject() && right.isObject()) {
        return compareMembers(left, right);
    }
    if (left.isArray() && right.isArray()) {
        return compareElements(left, right);
    }
    return left.compare(right) <=> 0;
}

}  // namespace RoriZazurOZ::JsonMembers
