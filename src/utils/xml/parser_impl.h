// What the two halves of XMLParser, reading and building, share. Not for use outside them.
#pragma once

#include <forward_list>
#include <vector>

#include "utils/log.h"
#include "utils/xml/node_store.h"
#include "utils/xml_parser.h"

// For use in XMLParser's member functions.
#define XML_PARSER_LOG(level, ...) TAVIK_LOG_TO(m_impl->logger, level, "XMLParser", __VA_ARGS__)

namespace TavikUtils {

struct XMLNodeList {
    std::vector<xmlNode*> members;
};

struct XMLParser::Impl {
    tavik::AbstractLogger* logger = nullptr;
    xml::NodeStore store;
    xmlDoc* document = nullptr;  // owned by the store
    std::forward_list<XMLNodeList> lists;
};

inline xmlNode* Raw(XMLNode* node) {
    return reinterpret_cast<xmlNode*>(node);
}

inline XMLNode* Handle(xmlNode* node) {
    return reinterpret_cast<XMLNode*>(node);
}

inline bool IsElement(const xmlNode* node) {
    return node != nullptr && node->type == XML_ELEMENT_NODE;
}

}  // namespace TavikUtils
