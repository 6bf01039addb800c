#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct _xmlNode;  // NOLINT(bugprone-reserved-identifier): libxml2's name

namespace host {

// A read-only node that keeps its document alive. Copies are cheap and may be read from several threads at once.
// Paths are XPath, relative to the node: `item.text("payload/url")`, `body.count("//Notification")`.
class Xml {
public:
    Xml() = default;
    // The root element of `text`; an empty node, in which no path finds anything, when that is not well-formed.
    explicit Xml(std::string_view text);

    // "LINE: WHAT" for the first thing that keeps `text` from being well-formed; empty if nothing does.
    static std::string firstFlaw(std::string_view text);

    explicit operator bool() const { return m_node != nullptr; }
    std::string name() const;
    // The line of the document on which the element's start tag ends.
    long line() const;
    std::vector<std::string> childNames() const;
    std::string toString() const;

    std::vector<Xml> all(const std::string& path) const;
    size_t count(const std::string& path) const { return all(path).size(); }
    bool has(const std::string& path) const { return count(path) > 0; }
    // The text of the first match; empty without one.
    std::string text(const std::string& path = ".") const;
    std::vector<std::string> texts(const std::string& path) const;

private:
    std::shared_ptr<_xmlNode> m_node;
};

// An element to be written: `Element("a", {Element("b", "1 < 2")}).with("id", "7").toString()`. Texts are escaped.
struct Element {
    explicit Element(std::string tag, std::string content = {}) : name(std::move(tag)), text(std::move(content)) {}
    Element(std::string tag, std::vector<Element> elements) : name(std::move(tag)), children(std::move(elements)) {}

    Element with(std::string attribute, std::string value) &&;
    std::string toString() const;

    std::string name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<Element> children;
};

// One element named `name` for each of `texts`.
std::vector<Element> elements(const std::string& name, const std::vector<std::string>& texts);

}  // namespace host
