// The one road by which JSON payloads are read.
//
// Member names that differ only in ASCII letter case are one member, with the first spelling and the last value, and
// members are visited in case-blind order. The paths of a table, such as ".user.firstName", match case-sensitively.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace RoriZazurOZ {

// Takes the value as indented JSON text.
struct StyledJson {
    std::string* text;
};

// Where the value at one path goes. A path that the payload lacks leaves its target as it was.
struct JsonField {
    using Target = std::variant<
        // The value as text: a real has three decimals, and null, an array or an object is empty.
        std::string*,
        // The same, for a value with a rule of its own.
        std::function<void(const std::string&)>,
        // Appends the texts of an array's elements. An inner array gives its elements, then an empty text.
        std::vector<std::string>*,
        // Inserts an object's members as texts; a name that is already there keeps its value.
        std::map<std::string, std::string>*, StyledJson>;

    std::string path;
    Target target;
};

using JsonFields = std::vector<JsonField>;

class JsonPayload {
public:
    // Comments and a root of any kind are allowed. Never throws; nullopt when the text is not JSON or nests too deeply.
    static std::optional<JsonPayload> parse(std::string_view text);

    // Stores the values that `fields` names.
    void traverseJSON(const JsonFields& fields) const;

private:
    struct Tree;
    std::shared_ptr<const Tree> m_tree;
};

}  // namespace RoriZazurOZ
