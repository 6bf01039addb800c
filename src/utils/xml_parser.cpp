/*
 * Turns XML text or a file into one libxml2 tree and answers XPath queries and node reads on it
 * through opaque handles. Both parse calls give the tree to the store in `m_impl` and set
 * `m_impl->document`, whose being non-null is the one sign that the parser is ready. Queries run
 * through `xml::Evaluate`; single results come by way of `firstMatch`, while lists are put into
 * `m_impl->lists` and belong to the parser. `Handle` and `Raw` convert between the public handle
 * and libxml2's node, and most reads first pass `canRead` or `isInvalidAccess`, which log the
 * reason for a refusal.
 */
#include "utils/xml_parser.h"

#include <cerrno>
#include <utility>

#include "utils/file_utils.h"
#include "utils/string_conversions.h"
#include "utils/xml/parser_impl.h"

namespace TavikUtils {
namespace {

// libxml2 also hangs an attribute's value and an entity's definition below a node; those are not children.
xmlNode* FirstChild(const xmlNode* node) {
    // The `||` binds tighter than the `?:`, so an attribute or text node gives null and a loop
    // over its children ends before the first pass.
    return IsElement(node) || node->type == XML_DOCUMENT_NODE ? node->children : nullptr;
}

// `node` or the first sibling after it that counts as content.
xmlNode* SkipComments(xmlNode* node) {
    // A document's top level can hold a doctype and comments before the root. Starting at the
    // doctype of "doctype, comment, root", this moves two steps and returns the root. Text and
    // processing instructions are not skipped.
    while (node != nullptr && (node->type == XML_COMMENT_NODE || node->type == XML_DTD_NODE)) {
        node = node->next;
    }
    return node;
}

// Empty for a node that has none.
std::string NameOf(const xmlNode* node) {
    // The type is tested because libxml2 gives other nodes a fixed name too: a text node would
    // otherwise report itself as "text".
    return std::string(IsElement(node) || node->type == XML_ATTRIBUTE_NODE ? xml::Text(node->name) : "");
}

bool DeclaresNamespace(std::string_view attributeName) {
    // The colon is part of the prefix test, so an attribute called `xmlnsfoo` still counts as an
    // ordinary one.
    return attributeName == "xmlns" || attributeName.starts_with("xmlns:");
}

xmlNode* MemberAt(const XMLNodeList* list, int index) {
    // `std::ssize` is signed, so the comparison with `index` is too. With three members, 0 to 2
    // give a node, while -1 and 3 give null, as does a null list.
    return list != nullptr && index >= 0 && index < std::ssize(list->members) ? list->members[index] : nullptr;
}

}  // namespace

XMLParser::XMLParser(tavik::AbstractLogger* logger) : m_impl(std::make_unique<Impl>()) {
    setLogger(logger);
}

// Defaulted here and not in the header, because `unique_ptr` can delete an `Impl` only where that
// type is complete.
XMLParser::~XMLParser() = default;

void XMLParser::setLogger(tavik::AbstractLogger* logger) {
    m_impl->logger = logger;
}

bool XMLParser::isInitialized() const {
    return m_impl->document != nullptr;
}

bool XMLParser::isInvalidAccess() const {
    // Callers usually log a second line with the operation's name, so one refused call leaves a
    // pair of lines.
    if (!isInitialized()) {
        XML_PARSER_LOG(Debug, "XML Not initialized");
    }
    return !isInitialized();
}

// --- Parsing

bool XMLParser::initWithXMLString(const std::string& xml) {
    // A second text is refused even if it equals the first. Handles already given out point into
    // the present tree, and queries must go on searching that same tree.
    if (isInitialized()) {
        XML_PARSER_LOG(Warn, "Error Description : XML is already initialized, tring to initilize again.");
        return false;
    }
    // An exception from the parse or from the store leaves `document` null, because the assignment
    // comes last. The call then returns false like any other failure.
    try {
        auto [document, error] = xml::ParseText(xml);
        if (document == nullptr) {
            XML_PARSER_LOG(Debug, "Error in initWithXMLString, error description - %s", error.c_str());
        }
        m_impl->document = m_impl->store.keep(std::move(document));
    } catch (const std::exception& exception) {
        XML_PARSER_LOG(Debug, "Exception in initWithXMLString, error description - %s", exception.what());
    }
    return isInitialized();
}

bool XMLParser::initWithXMLPath(const std::string& path) {
    if (isInitialized()) {
        XML_PARSER_LOG(Warn, "Error Description : XML is already initialized, trying to initilize again.");
        return false;
    }
    std::vector<char> bytes;
    if (!FileUtils::LoadContentOfFileAtPath(path, bytes)) {
        // `errno` is read before the first log call, since any library call in between may
        // overwrite it.
        const std::string error = StringUtils::GetLastErrorString(errno);
        XML_PARSER_LOG(Warn, "ERROR invalid xml file path. Could not read data from path %s", path.c_str());
        XML_PARSER_LOG(Warn, "Error Description %s", error.c_str());
        return false;
    }
    // The bytes go in as they were read from the file, so that the encoding the text declares can
    // still be applied.
    auto [document, error] = xml::ParseAndTidy({bytes.begin(), bytes.end()});
    if (document == nullptr) {
        XML_PARSER_LOG(Warn, "Error in initWithXMLPath %s", path.c_str());
        XML_PARSER_LOG(Warn, "Error Description %s", error.c_str());
    }
    // There is no early return after a failed parse: the result is read from the document pointer,
    // not from the error text.
    m_impl->document = m_impl->store.keep(std::move(document));
    return isInitialized();
}

// --- Queries

XMLNode* XMLParser::firstMatch(const char* operation, const std::string& query) const {
    if (isInvalidAccess()) {
        XML_PARSER_LOG(Debug, "Error in %s for query - %s", operation, query.c_str());
        return nullptr;
    }
    // Only the nodes are taken and the error text is dropped, so callers cannot tell a query that
    // failed from one that matched nothing.
    const auto matches = xml::Evaluate(m_impl->document, query).nodes;
    if (matches.empty()) {
        XML_PARSER_LOG(Debug, "Node count < 0 in %s for query - %s", operation, query.c_str());
        return nullptr;
    }
    return Handle(matches.front());
}

// Keeps a miss apart from an empty value: for `<a><b/></a>`, `/a/b` gives "" and `/a/c` gives
// nullopt. A miss is logged as stringValueForXQuery, even when it comes through `value`.
std::optional<std::string> XMLParser::find(const std::string& query) const {
    XMLNode* const node = firstMatch("stringValueForXQuery", query);
    return node != nullptr ? std::optional(xml::StringValue(Raw(node))) : std::nullopt;
}

std::string XMLParser::value(const std::string& query) const {
    return find(query).value_or("");
}

std::vector<XMLNode*> XMLParser::nodes(const std::string& query) {
    std::vector<XMLNode*> handles;
    // The list made here stays in the parser after the returned vector is gone, so every call with
    // a match adds one more stored list.
    if (const XMLNodeList* const list = getNodeListForXQuery(query, nullptr)) {
        handles.reserve(list->members.size());
        for (xmlNode* const node : list->members) {
            handles.push_back(Handle(node));
        }
    }
    return handles;
}

bool XMLParser::stringValueForXQuery(const std::string& query, std::string& out) const {
    auto found = find(query);
    if (!found) {
        return false;
    }
    out = std::move(*found);
    return true;
}

// `count` tells the matches of this call, not the size of `out`: if `out` holds two strings and
// the query matches three nodes, `out` ends with five and `count` is 3. A refused call or a failed
// query changes neither.
bool XMLParser::stringValueListForXQuery(const std::string& query, std::vector<std::string>& out, int* count) const {
    if (isInvalidAccess()) {
        XML_PARSER_LOG(Debug, "Error in stringValueListForXQuery - %s", query.c_str());
        return false;
    }
    const auto [matches, error] = xml::Evaluate(m_impl->document, query);
    if (!error.empty()) {
        XML_PARSER_LOG(Warn, "Error in stringValueListForXQuery - %s - err( %s )", query.c_str(), error.c_str());
        return false;
    }
    for (const xmlNode* const node : matches) {
        out.push_back(xml::StringValue(node));
    }
    if (count != nullptr) {
        *count = static_cast<int>(matches.size());
    }
    return true;
}

bool XMLParser::nodeExistsXQuery(const std::string& query) const {
    return firstMatch("nodeExistsXQuery", query) != nullptr;
}

XMLNode* XMLParser::getNodeForXQuery(const std::string& query) {
    return firstMatch("getNodeForXQuery", query);
}

// Zeroing `count` before the checks makes each null result come with a count of 0.
XMLNodeList* XMLParser::getNodeListForXQuery(const std::string& query, int* count) {
    if (count != nullptr) {
        *count = 0;
    }
    if (isInvalidAccess()) {
        XML_PARSER_LOG(Debug, "Error in getNodeListForXQuery for query - %s", query.c_str());
        return nullptr;
    }
    auto [matches, error] = xml::Evaluate(m_impl->document, query);
    if (!error.empty()) {
        XML_PARSER_LOG(Debug, "Node Not found in getNodeListForXQuery for query - %s - err( %s )", query.c_str(),
                       error.c_str());
    }
    // A miss gives null and not an empty list, unlike `getChildrenNodeList`.
    if (matches.empty()) {
        return nullptr;
    }
    if (count != nullptr) {
        *count = static_cast<int>(matches.size());
    }
    // The caller keeps this address while later calls add more lists, so `lists` must be a
    // container that does not move its elements on insertion.
    return &m_impl->lists.emplace_front(XMLNodeList{std::move(matches)});
}

// --- Reading through handles

bool XMLParser::canRead(const char* operation, const XMLNode* node, const char* ifNull) const {
    // The test is on this parser's own document, wherever the handle comes from. A parser without
    // a document therefore refuses to read even a node that it has itself created.
    if (isInvalidAccess()) {
        XML_PARSER_LOG(Debug, "Error in %s", operation);
        return false;
    }
    if (node == nullptr) {
        XML_PARSER_LOG(Debug, "%s", ifNull);
    }
    return node != nullptr;
}

bool XMLParser::getRootNode(XMLNode*& out) const {
    if (!isInitialized()) {
        XML_PARSER_LOG(Debug, "Error in getRootNode");
        return false;
    }
    // After `deleteNode` has detached the root there is no root element: `out` becomes null and
    // the call still returns true, so callers have to check both.
    out = Handle(xmlDocGetRootElement(m_impl->document));
    return true;
}

XMLNode* XMLParser::getNodeAtIndexFromNodeList(XMLNodeList* list, int index) const {
    if (isInvalidAccess()) {
        XML_PARSER_LOG(Debug, "Error in getNodeAtIndexFromNodeList");
        return nullptr;
    }
    if (list == nullptr) {
        XML_PARSER_LOG(Debug, "Error in getNodeAtIndexFromNodeList, YelkNodeList is NULL");
        return nullptr;
    }
    xmlNode* const node = MemberAt(list, index);
    if (node == nullptr) {
        XML_PARSER_LOG(Debug, "Error in getNodeAtIndexFromNodeList, invalid index - %d ", index);
        return nullptr;
    }
    // The list may belong to another parser. Joining comes before the handle goes out, because
    // this parser has to keep every node it hands out alive.
    m_impl->store.join(node);
    return Handle(node);
}

bool XMLParser::getNodeValueAtIndexFromNodeList(XMLNodeList* list, int index, std::string& out) const {
    // Looked up before any check, which works because `MemberAt` takes a null list. A null list
    // and a bad index thus end in the same log line. Only text leaves this method, so no join is
    // needed.
    xmlNode* const node = MemberAt(list, index);
    if (!canRead("getNodeValueAtIndexFromNodeList", Handle(node),
                 "Error in getNodeValueAtIndexFromNodeList, no node at the index")) {
        return false;
    }
    out = xml::StringValue(node);
    return true;
}

// Needs no document, so it also lists the children of a node built in a parser without one.
// `<a>x<!--c--><b/></a>` gives the text and `b`, with a count of 2; a node without children gives
// an empty list, not null. The list is a snapshot that later additions to the node do not change.
XMLNodeList* XMLParser::getChildrenNodeList(XMLNode* node, int* count) {
    if (count == nullptr) {
        return nullptr;
    }
    *count = 0;
    if (node == nullptr) {
        return nullptr;
    }
    m_impl->store.join(Raw(node));
    XMLNodeList& list = m_impl->lists.emplace_front();
    for (xmlNode* child = SkipComments(FirstChild(Raw(node))); child != nullptr; child = SkipComments(child->next)) {
        list.members.push_back(child);
    }
    *count = static_cast<int>(list.members.size());
    return &list;
}

std::optional<std::string> XMLParser::childValue(XMLNode* node, const std::string& name) const {
    if (!canRead("childValue", node, "Error in childValue, node is null")) {
        return std::nullopt;
    }
    // Looks at direct children only; an element of that name further down is not found.
    for (const xmlNode* child = FirstChild(Raw(node)); child != nullptr; child = child->next) {
        if (IsElement(child) && xml::Text(child->name) == name) {
            return xml::StringValue(child);
        }
    }
    return std::nullopt;
}

bool XMLParser::getXMLStringOfNode(XMLNode* node, std::string& out) const {
    if (isInvalidAccess()) {
        XML_PARSER_LOG(Debug, "Error invalid access in getNodeXMLStringOfNode");
        return false;
    }
    if (node == nullptr) {
        XML_PARSER_LOG(Debug, "Error in getXMLStringOfNode, node is null");
        return false;
    }
    out = xml::Markup(Raw(node), xml::Layout::Compact);
    return true;
}

bool XMLParser::getNodeXMLString(XMLNode* node, std::string& out) const {
    if (!canRead("getNodeXMLString", node, "Error in getNodeXMLString, node is null")) {
        return false;
    }
    xmlNode* const first = FirstChild(Raw(node));
    if (first == nullptr) {
        XML_PARSER_LOG(Debug, "Error in getNodeXMLString, current node is null");
        return false;
    }
    // For `<a><!--c--><b/></a>` this moves on to `b`, where `getNodeFirstChildString` returns the
    // comment. If there are only comments, the call fails without a log line of its own.
    xmlNode* const content = SkipComments(first);
    return content != nullptr && getXMLStringOfNode(Handle(content), out);
}

bool XMLParser::getNodeFirstChildString(XMLNode* node, std::string& out) const {
    if (!canRead("getNodeFirstChildString", node, "Error in getNodeFirstChildString, node is null!")) {
        return false;
    }
    xmlNode* const first = FirstChild(Raw(node));
    if (first == nullptr) {
        XML_PARSER_LOG(Debug, "Error in getNodeFirstChildString, curNode is null!");
        return false;
    }
    return getXMLStringOfNode(Handle(first), out);
}

bool XMLParser::getNodeTag(XMLNode* node, std::string& out) const {
    if (!canRead("getNodeTag", node, "Error in getNodeTag, node is null")) {
        return false;
    }
    // A text or comment node has no tag: `out` becomes empty and the call still succeeds.
    out = NameOf(Raw(node));
    return true;
}

XMLParser::StringMap XMLParser::getMapFromNode(XMLNode* node) const {
    StringMap map;
    if (canRead("getMapFromNode", node, "getMapFromNode ... node is null")) {
        for (const xmlNode* child = FirstChild(Raw(node)); child != nullptr; child = child->next) {
            if (IsElement(child)) {
                // `emplace` leaves an existing key alone, so `<a><b>1</b><b>2</b></a>` yields b =
                // 1.
                map.emplace(NameOf(child), xml::StringValue(child));
            }
        }
    }
    return map;
}

XMLParser::StringMap XMLParser::getMapOfNode(XMLNode* node) const {
    StringMap map;
    if (canRead("getMapOfNode", node, "getMapOfNode ... node is null")) {
        // Without the test for an empty name, a text node would enter the map under the key "".
        if (std::string name = NameOf(Raw(node)); !name.empty()) {
            map.emplace(std::move(name), xml::StringValue(Raw(node)));
        }
    }
    return map;
}

XMLParser::StringMap XMLParser::getAttrsMapOfNode(XMLNode* node) const {
    StringMap map;
    // The element test must come before `properties` is read, because only element nodes carry an
    // attribute list; an attribute's own structure has other fields there.
    if (canRead("getAttrsMapOfNode", node, "getAttrsMapOfNode ... node is null") && IsElement(Raw(node))) {
        for (const xmlAttr* attribute = Raw(node)->properties; attribute != nullptr; attribute = attribute->next) {
            if (const std::string_view name = xml::Text(attribute->name); !DeclaresNamespace(name)) {
                // The cast works because libxml2 lays out the leading fields of `xmlAttr` and
                // `xmlNode` alike.
                map.emplace(name, xml::StringValue(reinterpret_cast<const xmlNode*>(attribute)));
            }
        }
    }
    return map;
}

}  // namespace TavikUtils
