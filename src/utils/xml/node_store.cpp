#include "utils/xml/node_store.h"

#include <utility>
#include <vector>

namespace TavikUtils::xml {

// Reached from any of its nodes through xmlDoc::_private.
struct NodeStore::Document {
    static Document& Of(const xmlNode* node) { return *static_cast<Document*>(node->doc->_private); }

    Group* group = nullptr;
    DocumentPtr tree;
    // An element outside the tree whose children and attributes are the detached nodes. Made on first need.
    platform::CHandle<xmlNode, xmlFreeNode> detached;
};

// A group that was joined to another has handed over its documents, and only keeps that other group alive.
struct NodeStore::Group : std::enable_shared_from_this<Group> {
    std::vector<std::unique_ptr<Document>> documents;
    std::shared_ptr<Group> joinedTo;
};

NodeStore::Group& NodeStore::group() {
    if (m_group == nullptr) {
        m_group = std::make_shared<Group>();
    }
    while (m_group->joinedTo != nullptr) {
        m_group = std::shared_ptr(m_group->joinedTo);
    }
    return *m_group;
}

xmlDoc* NodeStore::keep(DocumentPtr document) {
    if (document == nullptr) {
        return nullptr;
    }
    Group& own = group();
    Document& kept = *own.documents.emplace_back(std::make_unique<Document>());
    kept.group = &own;
    kept.tree = std::move(document);
    kept.tree->_private = &kept;
    return kept.tree.get();
}

void NodeStore::join(const xmlNode* node) {
    Group* larger = Document::Of(node).group;
    Group* smaller = &group();
    if (larger == smaller) {
        return;
    }
    // Always the smaller moves, or many short-lived parsers would hand one ever longer list down an ever longer chain.
    if (larger->documents.size() < smaller->documents.size()) {
        std::swap(larger, smaller);
    }
    for (auto& document : smaller->documents) {
        document->group = larger;
        larger->documents.push_back(std::move(document));
    }
    smaller->documents.clear();
    smaller->joinedTo = larger->shared_from_this();
}

void NodeStore::Append(xmlNode* node, xmlNode* parent) {
    xmlUnlinkNode(node);
    xmlSetTreeDoc(node, parent->doc);
    node->parent = parent;
    node->prev = std::exchange(parent->last, node);
    (node->prev != nullptr ? node->prev->next : parent->children) = node;
}

void NodeStore::Detach(xmlNode* node) {
    auto& detached = Document::Of(node).detached;
    if (detached == nullptr) {
        detached.reset(xmlNewDocNode(node->doc, nullptr, Chars("detached"), nullptr));
        if (detached == nullptr) {
            return;
        }
    }
    if (node->type != XML_ATTRIBUTE_NODE) {
        Append(node, detached.get());
        return;
    }
    xmlUnlinkNode(node);
    auto* const attribute = reinterpret_cast<xmlAttr*>(node);
    attribute->parent = detached.get();
    attribute->next = std::exchange(detached->properties, attribute);
    if (attribute->next != nullptr) {
        attribute->next->prev = attribute;
    }
}

}  // namespace TavikUtils::xml
