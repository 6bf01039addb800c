// The library's writers order members by byte, so the layout is made here and only the scalars are left to them.
#include <algorithm>
#include <cstddef>
#include <vector>

#include <json/writer.h>

#include "notifications/core/json_members.h"
#include "notifications/core/json_text.h"
#include "utils/text_operations.h"

namespace RoriZazurOZ::JsonText {
namespace {

constexpr const char* kIndent = "   ";
constexpr std::size_t kRightMargin = 74;

// Neither a scalar nor an empty array or object.
bool hasChildren(const Json::Value& value) {
    return !value.empty() && (value.isArray() || value.isObject());
}

std::string leafText(const Json::Value& value) {
    return Json::writeString(Json::StreamWriterBuilder(), value);
}

// An array of leaves goes on one line if that stays within the margin.
std::optional<std::string> asOneLine(const Json::Value& value) {
    if (!value.isArray() || std::any_of(value.begin(), value.end(), hasChildren)) {
        return std::nullopt;
    }
    std::vector<std::string> leaves;
    for (const Json::Value& element : value) {
        leaves.push_back(leafText(element));
    }
    const std::string line = "[ " + StringUtils::CombineStrings(leaves, ", ") + " ]";
    return line.size() < kRightMargin ? std::optional(line) : std::nullopt;
}

// `lineStart` is a line break followed by the indentation of `value`.
void write(const Json::Value& value, const std::string& lineStart, std::string& out) {
    if (!hasChildren(value)) {
        out += leafText(value);
        return;
    }
    if (const std::optional<std::string> line = asOneLine(value)) {
        out += *line;
        return;
    }

    const std::string childStart = lineStart + kIndent;
    const std::vector<std::string> names = JsonMembers::getMemberNames(value);
    out += value.isObject() ? '{' : '[';
    for (Json::ArrayIndex index = 0; index < value.size(); ++index) {
        out += index > 0 ? ',' + childStart : childStart;
        if (value.isObject()) {
            out += leafText(names[index]) + " : ";
        }
        write(value.isObject() ? value[names[index]] : value[index], childStart, out);
    }
    out += lineStart + (value.isObject() ? '}' : ']');
}

}  // namespace

std::string toStyledString(const Json::Value& value) {
    std::string text;
    write(value, "\n", text);
    return text + '\n';
}

}  // namespace RoriZazurOZ::JsonText
