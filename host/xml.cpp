#include "host/xml.h"

#include <stdexcept>

#include <libxml/parser.h>
#include <libxml/xmlwriter.h>
#include <libxml/xpath.h>

namespace host {
namespace {

template <typename T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

// libxml2 must be set up before a second thread uses it.
[[maybe_unused]] const bool kLibraryReady = (xmlInitParser(), true);

const xmlChar* toLibrary(const std::string& text) {
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

std::string fromLibrary(const xmlChar* text) {
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

std::string contentOf(const xmlNode* node) {
    const Owned<xmlChar> content(xmlNodeGetContent(node), [](xmlChar* text) { xmlFree(text); });
    return fromLibrary(content.get());
}

void write(xmlTextWriter* writer, const Element& element) {
    xmlTextWriterStartElement(writer, toLibrary(element.name));
    for (const auto& [name, value] : element.attributes) {
        xmlTextWriterWriteAttribute(writer, toLibrary(name), toLibrary(value));
    }
    if (!element.text.empty()) {
        xmlTextWriterWriteString(writer, toLibrary(element.text));
    }
    for (const Element& child : element.children) {
        write(writer, child);
    }
    xmlTextWriterEndElement(writer);
}

Owned<xmlBuffer> newBuffer() {
    Owned<xmlBuffer> buffer(xmlBufferCreate(), xmlBufferFree);
    xmlBufferSetAllocationScheme(buffer.get(), XML_BUFFER_ALLOC_DOUBLEIT);
    return buffer;
}

}  // namespace

Xml::Xml(std::string_view text) {
    constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE;
    if (xmlDoc* document = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", kOptions)) {
        m_node = {std::shared_ptr<xmlDoc>(document, xmlFreeDoc), xmlDocGetRootElement(document)};
    }
}

std::string Xml::firstFlaw(std::string_view text) {
    std::string flaw = text.empty() ? "1: The document is empty" : "";
    xmlSetStructuredErrorFunc(&flaw, [](void* context, auto* error) {  // for this thread only
        std::string& first = *static_cast<std::string*>(context);
        if (first.empty() && error->level == XML_ERR_FATAL) {
            const std::string message = error->message;
            first = std::to_string(error->line) + ": " + message.substr(0, message.find('\n'));
        }
    });
    const Xml parsed(text);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    return flaw;
}

long Xml::line() const {
    return xmlGetLineNo(m_node.get());
}

std::string Xml::name() const {
    return m_node ? fromLibrary(m_node->name) : "";
}

std::vector<std::string> Xml::childNames() const {
    std::vector<std::string> names;
    for (const Xml& child : all("*")) {
        names.push_back(child.name());
    }
    return names;
}

std::string Xml::toString() const {
    if (!m_node) {
        return {};
    }
    const auto buffer = newBuffer();
    xmlNodeDump(buffer.get(), m_node->doc, m_node.get(), 0, 0);
    return fromLibrary(xmlBufferContent(buffer.get()));
}

std::vector<Xml> Xml::all(const std::string& path) const {
    if (!m_node) {
        return {};
    }
    const Owned<xmlXPathContext> context(xmlXPathNewContext(m_node->doc), xmlXPathFreeContext);
    const Owned<xmlXPathObject> result(xmlXPathNodeEval(m_node.get(), toLibrary(path), context.get()),
                                       xmlXPathFreeObject);
    if (!result || result->type != XPATH_NODESET) {
        throw std::invalid_argument("not a path to nodes: " + path);
    }
    std::vector<Xml> nodes(xmlXPathNodeSetGetLength(result->nodesetval));
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i].m_node = {m_node, result->nodesetval->nodeTab[i]};
    }
    return nodes;
}

std::string Xml::text(const std::string& path) const {
    const std::vector<Xml> nodes = all(path);
    return nodes.empty() ? "" : contentOf(nodes.front().m_node.get());
}

std::vector<std::string> Xml::texts(const std::string& path) const {
    std::vector<std::string> found;
    for (const Xml& node : all(path)) {
        found.push_back(contentOf(node.m_node.get()));
    }
    return found;
}

Element Element::with(std::string attribute, std::string value) && {
    attributes.emplace_back(std::move(attribute), std::move(value));
    return std::move(*this);
}

std::string Element::toString() const {
    const auto buffer = newBuffer();
    const Owned<xmlTextWriter> writer(xmlNewTextWriterMemory(buffer.get(), 0), xmlFreeTextWriter);
    write(writer.get(), *this);
    xmlTextWriterFlush(writer.get());
    return fromLibrary(xmlBufferContent(buffer.get()));
}

std::vector<Element> elements(const std::string& name, const std::vector<std::string>& texts) {
    std::vector<Element> result;
    result.reserve(texts.size());
    for (const std::string& text : texts) {
        result.emplace_back(name, text);
    }
    return result;
}

}  // namespace host
