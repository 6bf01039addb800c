#include <memory>

#include <libxml/chvalid.h>
#include <libxml/xmlIO.h>

#include "utils/utf8.h"
#include "utils/xml/libxml.h"

namespace TavikUtils::xml {
namespace {

bool IsPrintableAscii(char byte) {
    return byte >= ' ' && byte <= '~';
}

int AppendToString(void* text, const char* bytes, int length) {
    static_cast<std::string*>(text)->append(bytes, length);
    return length;
}

std::string NodeMarkup(xmlNode* node, Layout layout) {
    std::string markup;
    if (xmlOutputBuffer* const output = xmlOutputBufferCreateIO(&AppendToString, nullptr, &markup, nullptr)) {
        xmlNodeDumpOutput(output, node->doc, node, 0, layout == Layout::Pretty ? 1 : 0, "UTF-8");
        xmlOutputBufferClose(output);
    }
    if (node->type == XML_ATTRIBUTE_NODE) {
        markup.erase(0, 1);  // the blank that would part it from the element's name
    }
    return markup;
}

}  // namespace

bool IsValidName(const std::string& name) {
    return Sanitized(name) == name && xmlValidateName(Chars(name), 0) == 0;
}

std::string Sanitized(std::string_view text) {
    std::string result;
    std::size_t copied = 0;
    for (std::string_view rest = text; !rest.empty();) {
        if (IsPrintableAscii(rest.front())) {
            rest.remove_prefix(1);
            continue;
        }
        const std::size_t start = text.size() - rest.size();
        if (const auto character = StringUtils::TakeCharacter(rest); !character || !xmlIsCharQ(*character)) {
            result.append(text.substr(copied, start - copied)).append(StringUtils::kUTF8ReplacementCharacter);
            copied = text.size() - rest.size();
        }
    }
    result.append(text.substr(copied));
    return result;
}

std::string StringValue(const xmlNode* node) {
    const xmlNode* const child = node->children;
    if (node->type == XML_ELEMENT_NODE && child != nullptr && child == node->last && child->type == XML_TEXT_NODE) {
        return std::string(Text(child->content));  // by far the commonest case, and it needs no buffer
    }
    const std::unique_ptr<xmlChar, xmlFreeFunc> content(xmlNodeGetContent(node), xmlFree);
    return std::string(Text(content.get()));
}

std::string Markup(xmlNode* node, Layout layout) {
    if (node->type != XML_DOCUMENT_NODE) {
        return NodeMarkup(node, layout);
    }
    // Entities are resolved by now, so the document type is of no further use.
    std::string markup;
    for (xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type != XML_DTD_NODE) {
            markup += !markup.empty() && layout == Layout::Pretty ? "\n" : "";
            markup += NodeMarkup(child, layout);
        }
    }
    return markup;
}

}  // namespace TavikUtils::xml
