// The library's reader does the parsing. A pass over the text beforehand makes up for the two things that cannot be set
// in it: it tells names apart by case, and it reads a decimal point by the host's locale.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <json/reader.h>

#include "notifications/core/json_text.h"
#include "utils/string_conversions.h"
#include "utils/text_operations.h"

namespace RoriZazurOZ::JsonText {
namespace {

constexpr std::size_t kMaxDepth = 1000;

std::optional<Json::Value> readAsItStands(std::string_view text) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowTrailingCommas"] = false;
    builder["stackLimit"] = static_cast<Json::UInt>(kMaxDepth);
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try {
        Json::Value root;
        if (reader->parse(text.data(), text.data() + text.size(), &root, nullptr)) {
            return root;
        }
        return std::nullopt;
    } catch (const Json::Exception&) {  // its way of reporting the depth limit
        return std::nullopt;
    }
}

// The string, comment, number or single character that `text` begins with.
std::string_view firstToken(std::string_view text) {
    if (text.front() == '"') {
        std::size_t end = 1;
        while (end < text.size() && text[end] != '"') {
            end += text[end] == '\\' ? 2 : 1;
        }
        return text.substr(0, end + 1);
    }
    if (text.starts_with("//")) {
        return text.substr(0, text.find_first_of("\r\n"));
    }
    if (text.starts_with("/*")) {
        return text.substr(0, std::min(text.find("*/", 2), text.size()) + 2);
    }
    if (StringUtils::IsAsciiDigit(text.front())) {
        return text.substr(0, text.find_first_not_of("0123456789.eE+-"));
    }
    return text.substr(0, 1);
}

bool isWellFormed(std::string_view number) {
    double value = 0;
    const char* end = number.data() + number.size();
    return std::from_chars(number.data(), end, value).ptr == end;
}

// "2.5" as "25e-1", which means the same in every locale. A broken number is left for the reader to refuse.
std::string withoutDecimalPoint(std::string_view number) {
    const std::size_t point = number.find('.');
    const std::size_t end = std::min(number.find_first_of("eE"), number.size());
    if (point > end || !isWellFormed(number)) {
        return std::string(number);
    }
    const std::string_view fraction = number.substr(point + 1, end - point - 1);
    const std::int64_t exponent = end < number.size() ? StringUtils::UTF8ToInt(std::string(number.substr(end + 1))) : 0;
    return std::string(number.substr(0, point)).append(fraction) + 'e' +
           std::to_string(exponent - static_cast<std::int64_t>(fraction.size()));
}

// What all spellings of a quoted name have in common.
std::string foldedName(std::string_view quoted) {
    if (quoted.find('\\') == std::string_view::npos) {
        return StringUtils::ToLower(quoted);
    }
    return StringUtils::ToLower('"' + readAsItStands(quoted).value_or("").asString() + '"');
}

// An object or an array that has been opened and not yet closed.
struct Scope {
    bool isObject = false;
    bool expectsName = false;
    std::map<std::string, std::string_view> firstSpellings;  // by folded name
};

// Respells each name as it first stood in its object, so that the reader merges them. Checks no syntax.
std::string normalized(std::string_view text) {
    std::string result;
    std::vector<Scope> scopes(1);
    while (!text.empty() && scopes.size() <= kMaxDepth + 1) {
        std::string_view token = firstToken(text);
        text.remove_prefix(token.size());

        Scope& scope = scopes.back();
        if (token == "{" || token == "[") {
            scopes.push_back({.isObject = token == "{", .expectsName = token == "{"});
        } else if ((token == "}" || token == "]") && scopes.size() > 1) {
            scopes.pop_back();
        } else if (token == ",") {
            scope.expectsName = scope.isObject;
        } else if (token.front() == '"' && scope.expectsName) {
            scope.expectsName = false;
            token = scope.firstSpellings.try_emplace(foldedName(token), token).first->second;
        }

        if (StringUtils::IsAsciiDigit(token.front())) {
            result += withoutDecimalPoint(token);
        } else {
            result += token;
        }
    }
    return result;
}

}  // namespace

std::optional<Json::Value> read(std::string_view text) {
    return readAsItStands(normalized(text));
}

}  // namespace RoriZazurOZ::JsonText
