// The documents keep no namespaces of their own: a prefix is part of its name, and a declaration is an attribute named
// "xmlns" or "xmlns:" and the prefix. Whatever reads the text that they make reads the namespaces again.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "utils/xml/libxml.h"

namespace TavikUtils::xml {
namespace {

constexpr std::string_view kDeclaration = "xmlns";

std::string DeclarationOf(const std::string& prefix) {
    return prefix.empty() ? std::string(kDeclaration) : std::string(kDeclaration).append(":").append(prefix);
}

// The prefix that a name needs declared: empty for the default namespace, none when it needs no declaration.
std::optional<std::string> PrefixOf(std::string_view name, bool ofAttribute) {
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) {
        return ofAttribute ? std::nullopt : std::optional<std::string>("");  // such an attribute is in no namespace
    }
    const std::string_view prefix = name.substr(0, colon);
    return prefix == "xml" || prefix == kDeclaration ? std::nullopt : std::optional<std::string>(prefix);
}

// What the nearest declaration at or above `node` says; none when there is none.
std::optional<std::string> BindingAt(const xmlNode* node, const std::string& declaration) {
    for (; node != nullptr && node->type == XML_ELEMENT_NODE; node = node->parent) {
        if (xmlHasProp(node, Chars(declaration)) != nullptr) {
            const std::unique_ptr<xmlChar, xmlFreeFunc> value(xmlGetNoNsProp(node, Chars(declaration)), xmlFree);
            return std::string(Text(value.get()));
        }
    }
    return std::nullopt;
}

// Adds the prefixes that the names of the subtree use without a declaration within it. The recursion is as deep as
// the tree, which the parser bounds.
void CollectUndeclared(const xmlNode* element, std::set<std::string> declared, std::set<std::string>& undeclared) {
    std::vector<std::optional<std::string>> used{PrefixOf(Text(element->name), false)};
    for (const xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        const std::string_view name = Text(attribute->name);
        if (name == kDeclaration) {
            declared.insert("");
        } else if (name.starts_with(std::string(kDeclaration) + ":")) {
            declared.insert(std::string(name.substr(kDeclaration.size() + 1)));
        } else {
            used.push_back(PrefixOf(name, true));
        }
    }
    for (const auto& prefix : used) {
        if (prefix && !declared.contains(*prefix)) {
            undeclared.insert(*prefix);
        }
    }
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            CollectUndeclared(child, declared, undeclared);
        }
    }
}

}  // namespace

void KeepNamespaces(xmlNode* node, const xmlNode* parent) {
    if (node->type != XML_ELEMENT_NODE || node->parent == nullptr) {
        return;
    }
    std::set<std::string> undeclared;
    CollectUndeclared(node, {}, undeclared);
    for (const std::string& prefix : undeclared) {
        const std::string declaration = DeclarationOf(prefix);
        const std::optional<std::string> before = BindingAt(node->parent, declaration);
        const std::optional<std::string> after = BindingAt(parent, declaration);
        // Without a declaration, a name without a prefix is in no namespace, and one with a prefix is in error.
        const bool keeps = prefix.empty() ? before.value_or("") == after.value_or("") : !before || before == after;
        if (!keeps) {
            xmlSetNsProp(node, nullptr, Chars(declaration), Chars(before.value_or("")));
        }
    }
}

}  // namespace TavikUtils::xml
