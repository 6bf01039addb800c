#include "utils/xml_builder.h"

namespace TavikUtils {
namespace {

XMLNode* RootOf(const XMLParser& parser) {
    XMLNode* root = nullptr;
    parser.getRootNode(root);
    return root;
}

}  // namespace

XMLElement XMLElement::child(const std::string& name, const std::string& text) const {
    XMLNode* created = nullptr;
    m_parser->addChildToNode(name, text, m_node, created);
    return {*m_parser, created};
}

XMLElement XMLElement::add(const std::string& name, const std::string& text) const {
    m_parser->addChildToNode(name, text, m_node);
    return *this;
}

XMLElement XMLElement::attribute(const std::string& name, const std::string& value) const {
    m_parser->addAttributeToNode(m_node, name, value);
    return *this;
}

bool XMLElement::appendDocument(const std::string& xml) const {
    XMLParser source;
    return source.initWithXMLString(xml) && m_parser->addChildToNode(RootOf(source), m_node);
}

XMLBuilder::XMLBuilder(const std::string& rootName) {
    m_parser.initWithRootElement(rootName);
}

XMLElement XMLBuilder::root() {
    return {m_parser, RootOf(m_parser)};
}

std::string XMLBuilder::str() const {
    std::string text;
    m_parser.getXMLString(text);
    return text;
}

std::string XMLBuilder::compactStr() const {
    std::string text;
    m_parser.getXMLStringOfNode(RootOf(m_parser), text);
    return text;
}

}  // namespace TavikUtils
