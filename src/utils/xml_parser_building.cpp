// The building and serialising half of XMLParser.

#include <utility>

#include "utils/file_utils.h"
#include "utils/xml/parser_impl.h"

namespace TavikUtils {
namespace {

using xml::NodeStore;

// As a text node, because libxml2's calls that take content would read an "&" in it as a reference.
void AppendText(xmlNode* element, const std::string& value) {
    // No text node is made for an empty value, so the element stays without children.
    if (value.empty()) {
        return;
    }
    // The sanitized text is a temporary that lives until the call has returned, which is enough
    // because libxml2 makes its own copy.
    if (xmlNode* const text = xmlNewDocText(element->doc, xml::Chars(xml::Sanitized(value)))) {
        NodeStore::Append(text, element);
    }
}

// The caller places the element. Null for an invalid name.
xmlNode* NewElement(xmlDoc* document, const std::string& name, const std::string& value) {
    if (document == nullptr || !xml::IsValidName(name)) {
        return nullptr;
    }
    // The namespace argument is null, so a prefix in `name` stays part of the node's name.
    xmlNode* const element = xmlNewDocNode(document, nullptr, xml::Chars(name), nullptr);
    if (element != nullptr) {
        AppendText(element, value);
    }
    return element;
}

bool SetAttribute(xmlNode* element, const xmlChar* name, const std::string& value) {
    // `xmlSetNsProp` changes an attribute of that name if there is one, so setting it twice does
    // not produce a duplicate. With a null namespace the name is not split at a colon, as
    // `xmlSetProp` would do.
    return xmlSetNsProp(element, nullptr, name, xml::Chars(xml::Sanitized(value))) != nullptr;
}

// Attributes and documents fail this test, so `addChildToNode` refuses to move them. `deleteNode`
// lets attributes through with a check of its own.
bool IsContent(const xmlNode* node) {
    return IsElement(node) || node->type == XML_TEXT_NODE || node->type == XML_COMMENT_NODE ||
           node->type == XML_PI_NODE;
}

// Climbs from `node` towards the top. A node contains itself, so the caller's test stops an
// element from being moved into itself as well as into its own descendant, either of which would
// make a loop in the tree.
bool Contains(const xmlNode* ancestor, const xmlNode* node) {
    while (node != nullptr && node != ancestor) {
        node = node->parent;
    }
    return node != nullptr;
}

xmlNode* AsNode(xmlDoc* document) {
    return reinterpret_cast<xmlNode*>(document);
}

}  // namespace

bool XMLParser::initWithRootElement(const std::string& name) {
    if (isInitialized()) {
        return false;
    }
    // Owned locally until the root is in place: with an invalid name the document is freed on
    // return and the parser can still be initialized.
    xml::DocumentPtr document = xml::NewDocument();
    xmlNode* const root = NewElement(document.get(), name, {});
    if (root == nullptr) {
        XML_PARSER_LOG(Debug, "Error in initWithRootElement, invalid name - %s", name.c_str());
        return false;
    }
    // Must come before the move in the next statement, after which `document.get()` is null.
    NodeStore::Append(root, AsNode(document.get()));
    m_impl->document = m_impl->store.keep(std::move(document));
    return true;
}

bool XMLParser::createNodeWithNameAndValue(const std::string& name, const std::string& value, XMLNode*& out) {
    // Without a document of its own, the parser makes a separate one in the store to carry the
    // element. `m_impl->document` stays null, so the parser still counts as uninitialized.
    xmlDoc* const home = isInitialized() ? m_impl->document : m_impl->store.keep(xml::NewDocument());
    xmlNode* const element = NewElement(home, name, value);
    if (element == nullptr) {
        XML_PARSER_LOG(Debug, "Error in createNodeWithNameAndValue, XML Not initialized.");
        return false;
    }
    NodeStore::Detach(element);
    out = Handle(element);
    return true;
}

bool XMLParser::addChildToNode(const std::string& name, const std::string& value, XMLNode* parent) {
    XMLNode* newNode = nullptr;
    return addChildToNode(name, value, parent, newNode);
}

bool XMLParser::addChildToNode(const std::string& name, const std::string& value, XMLNode* parent, XMLNode*& newNode) {
    // Tested before the element is created, so that a null parent leaves no stray element behind.
    if (parent == nullptr) {
        XML_PARSER_LOG(Debug, "Error in createNodeWithNameAndValue, node is null!");
        return false;
    }
    if (!createNodeWithNameAndValue(name, value, newNode)) {
        XML_PARSER_LOG(Debug, "createNodeWithNameAndValue fails inside addChildToNode!");
        return false;
    }
    return addChildToNode(newNode, parent);
}

bool XMLParser::addChildToNode(XMLNode* node, XMLNode* parent) {
    if (node == nullptr || parent == nullptr) {
        XML_PARSER_LOG(Debug, "Error in addChildToNode, newNode or node is null!");
        return false;
    }
    // All refusals come before the first change, so a failed move leaves both trees as they were.
    if (!IsContent(Raw(node)) || !IsElement(Raw(parent)) || Contains(Raw(node), Raw(parent))) {
        XML_PARSER_LOG(Debug, "Error in addChildToNode, node cannot hold newNode!");
        return false;
    }
    m_impl->store.join(Raw(node));
    m_impl->store.join(Raw(parent));
    // Has to run before the move, while the node still has the ancestors whose namespace
    // declarations its names rely on.
    xml::KeepNamespaces(Raw(node), Raw(parent));
    NodeStore::Append(Raw(node), Raw(parent));
    return true;
}

bool XMLParser::addAttributeToNode(XMLNode* node, const std::string& name, const std::string& value) {
    if (node == nullptr) {
        XML_PARSER_LOG(Debug, "Error in addAttributeToNode, node is null!");
        return false;
    }
    if (!IsElement(Raw(node)) || !xml::IsValidName(name)) {
        XML_PARSER_LOG(Debug, "Error in addAttributeToNode, cannot add %s", name.c_str());
        return false;
    }
    return SetAttribute(Raw(node), xml::Chars(name), value);
}

bool XMLParser::addMapToNode(XMLNode* node, const StringMap& entries) {
    bool lastAdded = false;
    for (const auto& [name, text] : entries) {
        // Each pass overwrites the result, and the map is walked in key order. With the keys "1x"
        // and "a", the first is refused as a name, the second is added and the result is true.
        lastAdded = addChildToNode(name, text, node);
    }
    return lastAdded;
}

bool XMLParser::deleteNode(XMLNode* node) {
    if (node == nullptr) {
        XML_PARSER_LOG(Debug, "Error in deleteNode, node is null!");
    } else if (IsContent(Raw(node)) || Raw(node)->type == XML_ATTRIBUTE_NODE) {
        // Other kinds, such as a document, are left where they are, and the call still reports
        // true.
        NodeStore::Detach(Raw(node));
    }
    return true;
}

bool XMLParser::setValueForXQuery(const std::string& query, const std::string& value) {
    if (!isInitialized()) {
        XML_PARSER_LOG(Warn, "setValueForXQuery...XMLParser not initialized");
        return false;
    }
    if (query.empty()) {
        XML_PARSER_LOG(Warn, "setValueForXQuery...invalid arguments");
        return false;
    }
    // Only the first match is changed, however many nodes the query finds.
    xmlNode* const node = Raw(getNodeForXQuery(query));
    if (node == nullptr) {
        XML_PARSER_LOG(Warn, "setValueForXQuery...no node for XQuery");
        return false;
    }

    switch (node->type) {
        case XML_ELEMENT_NODE:
            for (xmlNode* next = node->children; next != nullptr;) {
                // `std::exchange` moves `next` on to the sibling before the child is detached,
                // since detaching cuts the link the loop needs. The children are not freed:
                // setting `<a>x<b/></a>` to "y" gives `<a>y</a>`, and a handle to `b` stays valid.
                NodeStore::Detach(std::exchange(next, next->next));
            }
            AppendText(node, value);
            return true;
        case XML_ATTRIBUTE_NODE:
            // Passing the attribute's own name is fine, because libxml2 replaces the value in
            // place and keeps the name.
            return SetAttribute(node->parent, node->name, value);
        case XML_TEXT_NODE:
            // For a text node libxml2 stores the content as it is. For an element the same call
            // would read "&" as a reference, which is why that case goes through `AppendText`.
            xmlNodeSetContent(node, xml::Chars(xml::Sanitized(value)));
            return true;
        default:
            XML_PARSER_LOG(Warn, "setValueForXQuery...invalid arguments");
            return false;
    }
}

bool XMLParser::getXMLString(std::string& out) const {
    if (!isInitialized()) {
        XML_PARSER_LOG(Debug, "Error in getXMLString");
        return false;
    }
    out = xml::Markup(AsNode(m_impl->document), xml::Layout::Pretty);
    return true;
}

bool XMLParser::writeXMLToFilePathInUTF8(const std::string& path) const {
    std::string text;
    // Testing `isInitialized` first makes a parser without a document fail here without a log line
    // and without touching the file.
    return isInitialized() && getXMLString(text) && FileUtils::CreateFileWithContentAtPath(path, text + "\n");
}

}  // namespace TavikUtils
