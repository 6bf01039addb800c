// Making outside text safe for the view.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>

#include "applet/log.h"
#include "notifications/core/notifications_util.h"
#include "utils/text_operations.h"
#include "utils/xml_parser.h"

namespace RoriZazurOZ::NotificationsUtil {
namespace {

struct Entity {
    char character;
    std::string_view text;
};

constexpr Entity kEntities[] = {{'&', "&amp;"}, {'"', "&quot;"}, {'\'', "&apos;"}, {'<', "&lt;"}, {'>', "&gt;"}};

constexpr std::string_view kScriptOpen = "<script";
constexpr std::string_view kScriptClose = "</script";

// Whether a tag's name ends where `rest` begins.
bool endsTagName(std::string_view rest) {
    return rest.empty() || std::string_view(" \t\n\f\r/>").find(rest.front()) != std::string_view::npos;
}

bool endsWithScriptOpen(std::string_view text) {
    return text.size() >= kScriptOpen.size() &&
           StringUtils::EqualsIgnoreCase(text.substr(text.size() - kScriptOpen.size()), kScriptOpen);
}

// What follows the first closing script tag of `html`; nothing if there is none.
std::string_view afterScriptClose(std::string_view html) {
    for (; html.size() > kScriptClose.size(); html.remove_prefix(1)) {
        const std::string_view rest = html.substr(kScriptClose.size());
        if (StringUtils::EqualsIgnoreCase(html.substr(0, kScriptClose.size()), kScriptClose) && endsTagName(rest)) {
            const std::size_t tagEnd = rest.find('>');
            return tagEnd == std::string_view::npos ? std::string_view() : rest.substr(tagEnd + 1);
        }
    }
    return {};
}

// Opening tags are looked for at the end of the text kept so far, which also finds one that a cut has joined together.
std::string withoutScripts(std::string_view html) {
    std::string kept;
    while (true) {
        if (endsWithScriptOpen(kept) && endsTagName(html)) {
            kept.resize(kept.size() - kScriptOpen.size());
            html = afterScriptClose(html);
        } else if (html.empty()) {
            return kept;
        } else {
            kept += html.front();
            html.remove_prefix(1);
        }
    }
}

}  // namespace

std::string encoded(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char character : text) {
        const Entity* entity = std::ranges::find(kEntities, character, &Entity::character);
        if (entity == std::end(kEntities)) {
            result += character;
        } else {
            result += entity->text;
        }
    }
    return result;
}

std::string decoded(std::string_view text) {
    std::string result;
    while (!text.empty()) {
        const Entity* entity =
            std::ranges::find_if(kEntities, [text](const Entity& each) { return text.starts_with(each.text); });
        const bool found = entity != std::end(kEntities);
        result += found ? entity->character : text.front();
        text.remove_prefix(found ? entity->text.size() : 1);
    }
    return result;
}

bool encode(std::string& text) {
    text = encoded(text);
    return true;
}

bool escapeHTMLString(std::string& html) {
    std::string cleaned = html;
    TavikUtils::XMLParser parser;
    TavikUtils::XMLNode* root = nullptr;
    const bool isXml = parser.initWithXMLString(html) && parser.getRootNode(root);
    if (!isXml) {
        HOME_LOG(Debug, "Received htmlString is not a xml , therfore should be handled as a string : %s", html.c_str());
    } else if (const auto scripts = parser.nodes("/*//script"); !scripts.empty()) {
        for (TavikUtils::XMLNode* script : scripts) {
            parser.deleteNode(script);
        }
        parser.getXMLStringOfNode(root, cleaned);
    }

    // A browser sees scripts where an XML parser does not: in capitals, in CDATA, at the root.
    cleaned = withoutScripts(cleaned);
    const bool changed = cleaned != html;
    html = std::move(cleaned);
    return changed || !isXml;
}

}  // namespace RoriZazurOZ::NotificationsUtil
