#include "platform/http_fields.h"

#include <algorithm>
#include <charconv>

namespace platform {
namespace {

constexpr int kStatusSwitchingProtocols = 101;
constexpr int kFirstFinalStatus = 200;

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameInAnyCase(std::string_view left, std::string_view right) {
    return std::ranges::equal(left, right, {}, lowered, lowered);
}

bool startsInAnyCase(std::string_view text, std::string_view prefix) {
    return sameInAnyCase(text.substr(0, prefix.size()), prefix);
}

bool hasControlCharacter(std::string_view text) {
    return std::ranges::any_of(text, [](unsigned char c) { return c < ' ' || c == '\x7f'; });
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

auto named(std::string_view name) {
    return [name](const HttpField& field) { return sameInAnyCase(field.name, name); };
}

}  // namespace

void HttpFields::set(std::string_view name, std::string_view value) {
    std::erase_if(m_fields, named(name));
    add(name, value);
}

void HttpFields::add(std::string_view name, std::string_view value) {
    if (const auto field = std::find_if(m_fields.begin(), m_fields.end(), named(name)); field != m_fields.end()) {
        field->value.append(", ").append(value);
    } else {
        m_fields.push_back({std::string(name), std::string(value)});
    }
}

std::optional<std::string> HttpFields::find(std::string_view name) const {
    const auto field = std::find_if(begin(), end(), named(name));
    return field != end() ? std::optional(field->value) : std::nullopt;
}

bool isHttpToken(std::string_view text) {
    constexpr std::string_view kTokenCharacters =
        "!#$%&'*+-.^_`|~0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    return !text.empty() && text.find_first_not_of(kTokenCharacters) == std::string_view::npos;
}

bool isSafeField(std::string_view name, std::string_view value) {
    return isHttpToken(name) && !hasControlCharacter(value);
}

bool isHttpUrl(std::string_view url) {
    return (startsInAnyCase(url, "http://") || startsInAnyCase(url, "https://")) && !hasControlCharacter(url);
}

void HttpResponseHead::readLine(std::string_view line) {
    const std::string_view text = trimmed(line);
    if (startsInAnyCase(line, "HTTP/")) {
        *this = {};
        const std::string_view code = trimmed(text.substr(std::min(text.find(' '), text.size())));
        std::from_chars(code.data(), code.data() + code.size(), status);
        return;
    }
    if (complete) {
        return;  // a trailer of a chunked body
    }
    if (line.starts_with(' ') || line.starts_with('\t')) {
        m_pending.value.append(" ").append(text);
        return;
    }
    if (!m_pending.name.empty()) {
        fields.add(m_pending.name, m_pending.value);
    }
    m_pending = {};
    if (text.empty()) {
        complete = status >= kFirstFinalStatus || status == kStatusSwitchingProtocols;
    } else if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
        m_pending = {std::string(text.substr(0, colon)), std::string(trimmed(text.substr(colon + 1)))};
    }
}

}  // namespace platform
