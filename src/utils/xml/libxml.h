// The XML parser's dealings with libxml2: reading, writing and querying. Not for use outside the parser.
//
// None of it prints, and none of it leaves a setting of libxml2 changed, since the host may use the library too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "platform/c_handle.h"

namespace TavikUtils::xml {

using DocumentPtr = platform::CHandle<xmlDoc, xmlFreeDoc>;

inline const xmlChar* Chars(const std::string& text) {
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

inline std::string_view Text(const xmlChar* chars) {
    return chars != nullptr ? reinterpret_cast<const char*>(chars) : "";
}

// Readies libxml2 for this process. Cheap after the first call.
void Initialize();

// While it lives, libxml2's complaints on this thread come here and go neither to stderr nor to the host's handlers.
class ErrorTrap {
public:
    ErrorTrap();
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // The first error.
    std::string description() const;
    // Ends a parse that does not recover at its first fatal error. Going on could only find more errors, and some
    // texts make that take time in the square of their length.
    void stopAtFatalError(xmlParserCtxt* parser) { m_stoppedParser = parser; }

private:
    std::string m_firstError;
    xmlParserCtxt* m_stoppedParser = nullptr;
    xmlGenericErrorFunc m_outerGeneric;
    void* m_outerGenericContext;
    xmlStructuredErrorFunc m_outerStructured;
    void* m_outerStructuredContext;
};

// --- Reading. The documents have no string dictionary and no namespaces, so their nodes can move freely.

struct ParseResult {
    DocumentPtr document;  // null after a failure
    std::string error;
};

DocumentPtr NewDocument();
// Strict, and UTF-8 whatever the text declares. Invalid UTF-8 becomes U+FFFD in both.
ParseResult ParseText(std::string_view text);
// Honours a declared encoding and repairs what it can.
ParseResult ParseAndTidy(const std::string& bytes);

// --- Building.

// Declares on `node`, which is about to move under `parent`, what its names need to stay in the namespaces they were
// in. Nothing for a node that is in no tree.
void KeepNamespaces(xmlNode* node, const xmlNode* parent);

// --- Writing.

bool IsValidName(const std::string& name);
// `text` with U+FFFD in place of everything that XML cannot carry.
std::string Sanitized(std::string_view text);
std::string StringValue(const xmlNode* node);

enum class Layout { Compact, Pretty };
std::string Markup(xmlNode* node, Layout layout);

// --- Querying.

struct QueryResult {
    std::vector<xmlNode*> nodes;  // in document order
    std::string error;            // empty unless the query failed
};

QueryResult Evaluate(xmlDoc* document, const std::string& query);

}  // namespace TavikUtils::xml
