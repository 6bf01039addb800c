#include <climits>
#include <utility>

#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include "utils/regular_expression.h"
#include "utils/xml/libxml.h"

namespace TavikUtils::xml {
namespace {

constexpr int kCommonOptions = XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NODICT | XML_PARSE_NOENT;

// An "&" that begins no reference, outside CDATA sections and comments.
constexpr const char* kBareAmpersand =
    R"((?:<!\[CDATA\[.*?\]\]>|<!--.*?-->)(*SKIP)(*FAIL)|&(?!(?:amp|lt|gt|quot|apos|#[0-9]+|#x[0-9A-Fa-f]+);))";

// Declares an external entity as an empty internal one, which leaves the parser nothing to open.
void DeclareEntity(void* context, const xmlChar* name, int type, const xmlChar* /*publicId*/,
                   const xmlChar* /*systemId*/, xmlChar* content) {
    xmlChar nothing = '\0';
    const bool parameter = type == XML_INTERNAL_PARAMETER_ENTITY || type == XML_EXTERNAL_PARAMETER_ENTITY;
    xmlSAX2EntityDecl(context, name, parameter ? XML_INTERNAL_PARAMETER_ENTITY : XML_INTERNAL_GENERAL_ENTITY, nullptr,
                      nullptr, content != nullptr ? content : &nothing);
}

// Makes the prefix part of the name.
template <typename ElementOrAttribute>
void FoldPrefix(ElementOrAttribute* node) {
    if (node->ns != nullptr && node->ns->prefix != nullptr) {
        const auto name = std::string(Text(node->ns->prefix)).append(":").append(Text(node->name));
        xmlNodeSetName(reinterpret_cast<xmlNode*>(node), Chars(name));
    }
    node->ns = nullptr;
}

// As attributes they are written out again with their values escaped, which libxml2 omits for a declaration. Nothing
// may refer to them any more.
void FoldDeclarations(xmlNode* element) {
    const platform::CHandle<xmlNs, xmlFreeNsList> declarations(std::exchange(element->nsDef, nullptr));
    for (const xmlNs* next = declarations.get(); next != nullptr; next = next->next) {
        const std::string name = next->prefix != nullptr ? std::string("xmlns:").append(Text(next->prefix)) : "xmlns";
        xmlNewNsProp(element, nullptr, Chars(name), next->href);
    }
}

// The parser's own limit on nesting bounds the recursion.
void Normalize(xmlNode* element) {
    FoldPrefix(element);
    for (xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        FoldPrefix(attribute);
    }

    const bool onlyChild = element->children == element->last;
    for (xmlNode* next = element->children; next != nullptr;) {
        xmlNode* const child = next;
        next = child->next;
        if (child->type == XML_ELEMENT_NODE) {
            Normalize(child);
        } else if (child->type == XML_ENTITY_REF_NODE || (!onlyChild && xmlIsBlankNode(child) != 0)) {
            // A reference that is still here names an entity of some external file, and could not be read again.
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
    }
    FoldDeclarations(element);
}

// Without this, non-ASCII characters in attributes are written as character references.
void MarkAsUTF8(xmlDoc& document) {
    xmlFree(const_cast<xmlChar*>(document.encoding));
    document.encoding = xmlCharStrdup("UTF-8");
}

ParseResult Parse(std::string_view text, int options) {
    const ErrorTrap errors;
    const platform::CHandle<xmlParserCtxt, xmlFreeParserCtxt> context(xmlNewParserCtxt());
    if (context == nullptr || text.size() > INT_MAX) {
        return {.error = "Out of memory"};
    }
    context->sax->entityDecl = &DeclareEntity;
    context->sax->externalSubset = nullptr;

    DocumentPtr document(xmlCtxtReadMemory(context.get(), text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                           kCommonOptions | options));
    xmlNode* const root = xmlDocGetRootElement(document.get());
    if (root == nullptr) {
        return {.error = errors.description()};
    }
    Normalize(root);
    MarkAsUTF8(*document);
    return {.document = std::move(document)};
}

}  // namespace

DocumentPtr NewDocument() {
    Initialize();
    DocumentPtr document(xmlNewDoc(nullptr));
    if (document != nullptr) {
        MarkAsUTF8(*document);
    }
    return document;
}

ParseResult ParseText(std::string_view text) {
    return Parse(text, XML_PARSE_IGNORE_ENC);
}

ParseResult ParseAndTidy(const std::string& bytes) {
    if (auto strict = Parse(bytes, 0); strict.document != nullptr) {
        return strict;
    }
    // Recovery would swallow a bare "&" and the word after it, so those are escaped first.
    const std::string escaped = StringUtils::ReplaceRegularExpression(kBareAmpersand, bytes, "&amp;", true);
    return Parse(escaped, XML_PARSE_RECOVER);
}

}  // namespace TavikUtils::xml
