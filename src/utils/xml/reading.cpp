#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include "utils/text_operations.h"
#include "utils/utf8.h"
#include "utils/xml/libxml.h"

namespace TavikUtils::xml {
namespace {

constexpr int kCommonOptions = XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NODICT | XML_PARSE_NOENT;

// Where an "&" is taken as it stands.
struct Section {
    std::string_view start;
    std::string_view end;
};
constexpr Section kSections[] = {{"<![CDATA[", "]]>"}, {"<!--", "-->"}};
constexpr std::string_view kKnownEntities[] = {"amp;", "lt;", "gt;", "quot;", "apos;"};

// Whether `text`, just after an "&", holds the rest of a reference that needs no document type.
bool EndsReference(std::string_view text) {
    if (std::ranges::any_of(kKnownEntities, [&](std::string_view name) { return text.starts_with(name); })) {
        return true;
    }
    if (!text.starts_with('#')) {
        return false;
    }
    text.remove_prefix(1);
    const bool hexadecimal = text.starts_with('x');
    text.remove_prefix(hexadecimal ? 1 : 0);
    const std::size_t end = text.find_first_not_of(hexadecimal ? "0123456789abcdefABCDEF" : "0123456789");
    return end != 0 && end != std::string_view::npos && text[end] == ';';
}

// Readies a text for the repairing parse: each "&" that begins no reference, outside CDATA sections and comments, is
// escaped, and the text ends where a section begins that is never closed. Recovery would drop all that follows such a
// section anyway, after looking for its end from every opening that follows: in time that grows with the square of
// the text. Here each byte is looked at a bounded number of times.
std::string PrepareForRecovery(std::string_view text) {
    std::string prepared;
    prepared.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = std::min(text.find_first_of("&<", at), text.size());
        prepared.append(text.substr(at, next - at));
        const std::string_view rest = text.substr(next);
        std::size_t taken = rest.empty() ? 0 : 1;
        for (const Section& section : kSections) {
            if (rest.starts_with(section.start)) {
                const std::size_t end = rest.find(section.end, section.start.size());
                if (end == std::string_view::npos) {
                    return prepared;
                }
                taken = end + section.end.size();
            }
        }
        const bool bare = rest.starts_with('&') && !EndsReference(rest.substr(1));
        prepared.append(bare ? "&amp;" : rest.substr(0, taken));
        at = next + taken;
    }
    return prepared;
}

// Whether libxml2 will read the bytes as UTF-8: no byte order mark or the like says otherwise and, when the
// declaration counts, it names UTF-8 or no encoding at all.
bool ReadsAsUTF8(std::string_view text, bool declarationCounts) {
    const auto detected = xmlDetectCharEncoding(reinterpret_cast<const xmlChar*>(text.data()),
                                                static_cast<int>(std::min<std::size_t>(text.size(), 4)));
    if (detected != XML_CHAR_ENCODING_NONE && detected != XML_CHAR_ENCODING_UTF8) {
        return false;
    }
    if (text.starts_with(StringUtils::kUTF8ByteOrderMark) || !declarationCounts || !text.starts_with("<?xml")) {
        return true;
    }
    const std::string_view declaration = text.substr(0, text.find("?>"));
    const std::size_t name = declaration.find("encoding");
    if (name == std::string_view::npos) {
        return true;
    }
    const std::size_t quote = declaration.find_first_of("'\"", name);
    if (quote == std::string_view::npos) {
        return true;
    }
    const std::string_view value = declaration.substr(quote + 1);
    const std::string_view encoding = value.substr(0, value.find(declaration[quote]));
    return StringUtils::EqualsIgnoreCase(encoding, "UTF-8") || StringUtils::EqualsIgnoreCase(encoding, "UTF8");
}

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

// Invalid UTF-8 becomes U+FFFD, as it does in what is built.
ParseResult Parse(std::string_view text, int options) {
    std::string repaired;
    if (!StringUtils::IsValidUTF8(text) && ReadsAsUTF8(text, (options & XML_PARSE_IGNORE_ENC) == 0)) {
        repaired = StringUtils::ReplaceInvalidUTF8(text);
        text = repaired;
    }
    ErrorTrap errors;
    const platform::CHandle<xmlParserCtxt, xmlFreeParserCtxt> context(xmlNewParserCtxt());
    if (context == nullptr || text.size() > INT_MAX) {
        return {.error = "Out of memory"};
    }
    context->sax->entityDecl = &DeclareEntity;
    context->sax->externalSubset = nullptr;
    if ((options & XML_PARSE_RECOVER) == 0) {
        errors.stopAtFatalError(context.get());
    }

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
    return Parse(PrepareForRecovery(bytes), XML_PARSE_RECOVER);
}

}  // namespace TavikUtils::xml
