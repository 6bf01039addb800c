/*
 * Reads a JSON text once and copies chosen values out to the targets of a field table.
 * traverseJSON walks the tree, building the path of each member as it goes, and the type of the
 * matching field's target picks the store overload that converts the value.
 */
#include "notifications/core/json_payload.h"

#include <algorithm>
#include <iomanip>
#include <locale>
#include <sstream>
#include <utility>

#include "notifications/core/json_members.h"
#include "notifications/core/json_text.h"

namespace RoriZazurOZ {
namespace {

constexpr int kDecimals = 3;

std::string fixedPointText(double number) {
    std::ostringstream text;
    // Keeps the decimal point a "." whatever the global locale is, so 2.5 gives "2.500".
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(kDecimals) << number;
    return text.str();
}

// A whole number beyond 32 bits counts as a real.
std::string textOf(const Json::Value& value) {
    if (value.isArray() || value.isObject()) {
        return {};
    }
    // 2.0 is stored as a real and gives "2.000"; 3000000000 still fits the unsigned type and stays
    // whole, but 5000000000 gives "5000000000.000".
    const bool isReal = value.type() == Json::realValue || (value.isNumeric() && !value.isInt() && !value.isUInt());
    return isReal ? fixedPointText(value.asDouble()) : value.asString();
}

void store(const Json::Value& value, std::string* text) {
    *text = textOf(value);
}

void store(const Json::Value& value, const std::function<void(const std::string&)>& rule) {
    rule(textOf(value));
}

void store(const Json::Value& value, std::vector<std::string>* list) {
    if (!value.isArray()) {
        return;
    }
    for (const Json::Value& element : value) {
        // For a scalar this call returns at once and only the push below adds anything.
        // ["a",["b"]] gives "a", "b" and an empty text.
        store(element, list);
        list->push_back(textOf(element));
    }
}

void store(const Json::Value& value, std::map<std::string, std::string>* members) {
    for (const std::string& name : JsonMembers::getMemberNames(value)) {
        members->try_emplace(name, textOf(value[name]));
    }
}

void store(const Json::Value& value, StyledJson styled) {
    *styled.text = JsonText::toStyledString(value);
}

// Descends only where some field lies below.
void walk(const Json::Value& object, const std::string& objectPath, const JsonFields& fields) {
    for (const std::string& name : JsonMembers::getMemberNames(object)) {
        const Json::Value& member = object[name];
        const std::string path = std::string(objectPath).append(".").append(name);
        // The final dot keeps ".user" from being taken for a parent of ".userName".
        const std::string below = path + '.';
        // An exact match takes the whole member and ends the descent, so a table that names both
        // ".user" and ".user.name" fills only the first.
        if (const auto field = std::ranges::find(fields, path, &JsonField::path); field != fields.end()) {
            std::visit([&member](const auto& target) { store(member, target); }, field->target);
        } else if (std::ranges::any_of(fields, [&](const JsonField& each) { return each.path.starts_with(below); })) {
            walk(member, path, fields);
        }
    }
}

}  // namespace

// Defined here so that the header does not need the JSON library. Copies of a payload share one
// tree, which is const.
struct JsonPayload::Tree {
    Json::Value root;
};

std::optional<JsonPayload> JsonPayload::parse(std::string_view text) {
    std::optional<Json::Value> root = JsonText::read(text);
    if (!root) {
        return std::nullopt;
    }
    JsonPayload payload;
    payload.m_tree = std::make_shared<const Tree>(Tree{std::move(*root)});
    return payload;
}

void JsonPayload::traverseJSON(const JsonFields& fields) const {
    walk(m_tree->root, "", fields);
}

}  // namespace RoriZazurOZ
