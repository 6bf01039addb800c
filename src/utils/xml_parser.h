// An XML document with XPath look-ups and building operations.
//
// A parser holds at most one document in its life and keeps every node and list that it hands out alive until it is
// destroyed; callers never free a handle. Any parser accepts another's handles, and a node moved into another
// document lives on with that document. Names are matched as written, prefix included. Comments are kept and
// whitespace-only text between elements is dropped.
//
// Nothing throws. A miss is logged and leaves out-parameters as they were, so callers set defaults first.
// One thread at a time may use a parser. Parsers that have exchanged nodes count as one; others share nothing.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "utils/abstract_logger.h"

namespace TavikUtils {

// Opaque handles; null means none.
struct XMLNode;
struct XMLNodeList;

class XMLParser {
public:
    using StringMap = std::map<std::string, std::string>;

    explicit XMLParser(tavik::AbstractLogger* logger = nullptr);
    ~XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    void setLogger(tavik::AbstractLogger* logger);
    bool isInitialized() const;
    // True, with a log line, when there is no document.
    bool isInvalidAccess() const;

    // --- Parsing. Fails once a document is held. External entities are never opened, and bytes that are not valid
    // UTF-8, in a text read as UTF-8, become U+FFFD. Both take time in proportion to the text.

    bool initWithXMLString(const std::string& xml);
    // Unlike the text form, honours a declared encoding and repairs malformed markup where it can; all that follows a
    // comment or CDATA section that is never closed is lost.
    bool initWithXMLPath(const std::string& path);
    // A document of one empty element, to build on.
    bool initWithRootElement(const std::string& name);

    // --- Queries. Each is an XPath 1.0 location path, evaluated against the whole document.

    // The string value of the first match.
    std::optional<std::string> find(const std::string& query) const;
    // The same, with a miss read as the empty text.
    std::string value(const std::string& query) const;
    // Every match in document order.
    std::vector<XMLNode*> nodes(const std::string& query);

    bool stringValueForXQuery(const std::string& query, std::string& out) const;
    // Appends to `out`. No match is still a success.
    bool stringValueListForXQuery(const std::string& query, std::vector<std::string>& out, int* count = nullptr) const;
    bool nodeExistsXQuery(const std::string& query) const;
    XMLNode* getNodeForXQuery(const std::string& query);
    XMLNodeList* getNodeListForXQuery(const std::string& query, int* count);

    // --- Reading through handles.

    bool getRootNode(XMLNode*& out) const;
    XMLNode* getNodeAtIndexFromNodeList(XMLNodeList* list, int index) const;
    bool getNodeValueAtIndexFromNodeList(XMLNodeList* list, int index, std::string& out) const;
    // The children without comments. `count` must not be null.
    XMLNodeList* getChildrenNodeList(XMLNode* node, int* count);
    // The string value of the first child element called `name`.
    std::optional<std::string> childValue(XMLNode* node, const std::string& name) const;
    // The markup of the node itself, of its first child that is no comment, and of its first child of any kind.
    bool getXMLStringOfNode(XMLNode* node, std::string& out) const;
    bool getNodeXMLString(XMLNode* node, std::string& out) const;
    bool getNodeFirstChildString(XMLNode* node, std::string& out) const;
    bool getNodeTag(XMLNode* node, std::string& out) const;
    // Name to string value: of the child elements (the first of a name wins), of the node itself, of its attributes.
    StringMap getMapFromNode(XMLNode* node) const;
    StringMap getMapOfNode(XMLNode* node) const;
    StringMap getAttrsMapOfNode(XMLNode* node) const;

    // --- Building; utils/xml_builder.h is the shorter way. Values are plain text: characters that XML cannot carry
    // become U+FFFD. An invalid name is refused.

    bool createNodeWithNameAndValue(const std::string& name, const std::string& value, XMLNode*& out);
    bool addChildToNode(const std::string& name, const std::string& value, XMLNode* parent);
    bool addChildToNode(const std::string& name, const std::string& value, XMLNode* parent, XMLNode*& newNode);
    // Moves `node` and its subtree, from wherever it is, to the end of `parent`. A node that leaves a tree takes along
    // the namespace declarations that its names need in their new place.
    bool addChildToNode(XMLNode* node, XMLNode* parent);
    bool addAttributeToNode(XMLNode* node, const std::string& name, const std::string& value);
    // One child per entry; the result is that of the last, and false for an empty map.
    bool addMapToNode(XMLNode* node, const StringMap& entries);
    // Detaches the node; the handle stays valid. Always true.
    bool deleteNode(XMLNode* node);
    bool setValueForXQuery(const std::string& query, const std::string& value);

    // --- Serialising: pretty-printed UTF-8 without a declaration.

    bool getXMLString(std::string& out) const;
    // Replaces the file atomically.
    bool writeXMLToFilePathInUTF8(const std::string& path) const;

private:
    struct Impl;

    // Both log a miss in the name of `operation`.
    XMLNode* firstMatch(const char* operation, const std::string& query) const;
    bool canRead(const char* operation, const XMLNode* node, const char* ifNull) const;

    std::unique_ptr<Impl> m_impl;
};

}  // namespace TavikUtils
