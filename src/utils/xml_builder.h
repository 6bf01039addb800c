// Builds an XML text element by element, so that outside text can never become markup:
//
//     XMLBuilder body("request");
//     body.root().add("id", id).add("state", "READ");
//     body.root().child("owner").attribute("kind", "user").add("name", name);
//     send(body.str());
#pragma once

#include <string>

#include "utils/xml_parser.h"

namespace TavikUtils {

// A cheap reference to an element under construction; valid while its parser lives.
class XMLElement {
public:
    XMLElement(XMLParser& parser, XMLNode* node) : m_parser(&parser), m_node(node) {}

    // Appends a child element holding `text`. `child` returns the new element, `add` this one.
    XMLElement child(const std::string& name, const std::string& text = {}) const;
    XMLElement add(const std::string& name, const std::string& text = {}) const;
    XMLElement attribute(const std::string& name, const std::string& value) const;
    // Parses `xml` and appends its root element. False, with nothing appended, when it is not well-formed.
    bool appendDocument(const std::string& xml) const;

    XMLNode* node() const { return m_node; }

private:
    XMLParser* m_parser;
    XMLNode* m_node;
};

class XMLBuilder {
public:
    explicit XMLBuilder(const std::string& rootName);

    XMLElement root();
    XMLParser& parser() { return m_parser; }

    // The document, pretty-printed.
    std::string str() const;
    // The document without added whitespace.
    std::string compactStr() const;

private:
    XMLParser m_parser;
};

// How a flag is spelt in a message body.
constexpr const char* BoolText(bool flag) {
    return flag ? "true" : "false";
}

}  // namespace TavikUtils
