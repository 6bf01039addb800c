#pragma once

#include <memory>

#include "utils/xml/libxml.h"

namespace TavikUtils::xml {

// Owns a parser's documents and every node that was ever in them. No node is freed before its store is.
//
// Once a parser has dealt in another parser's nodes, both may hold handles into either's documents. Their stores are
// then joined, and all their documents live until the last of those parsers is gone.
class NodeStore {
public:
    // Null for a null document.
    xmlDoc* keep(DocumentPtr document);
    // Joins this store with the one that owns `node`.
    void join(const xmlNode* node);

    // Makes `node` the last child of `parent`. Unlike xmlAddChild, it never merges or frees a text node.
    static void Append(xmlNode* node, xmlNode* parent);
    // Takes `node` out of its document's tree; the store goes on owning it.
    static void Detach(xmlNode* node);

private:
    struct Document;
    struct Group;

    Group& group();

    std::shared_ptr<Group> m_group;
};

}  // namespace TavikUtils::xml
