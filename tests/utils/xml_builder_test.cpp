#include "utils/xml_builder.h"

#include <memory>

#include <gmock/gmock.h>
#include <libxml/parser.h>

#include "support/temp_dir.h"

namespace TavikUtils {
namespace {

using namespace std::string_literals;

std::unique_ptr<XMLParser> Parse(const std::string& text) {
    auto parser = std::make_unique<XMLParser>();
    EXPECT_TRUE(parser->initWithXMLString(text)) << text;
    return parser;
}

std::string Markup(const XMLParser& parser, XMLNode* node) {
    std::string markup;
    EXPECT_TRUE(parser.getXMLStringOfNode(node, markup));
    return markup;
}

TEST(XMLBuilder, WritesChildrenInOrderWithoutADeclaration) {
    XMLBuilder dock("Dock");
    dock.root().add("showCount", BoolText(true)).add("count");
    XMLNode* const nested = dock.root().child("data").attribute("kind", "old").attribute("kind", "new").node();
    EXPECT_TRUE(dock.parser().addMapToNode(nested, {{"b", "2"}, {"a", "1"}}));
    EXPECT_FALSE(dock.parser().addMapToNode(nested, {}));
    EXPECT_TRUE(dock.root().appendDocument("<x>\n  <y>1</y></x>"));
    EXPECT_FALSE(dock.root().appendDocument("<x>"));

    EXPECT_EQ(dock.str(), R"(<Dock>
  <showCount>true</showCount>
  <count/>
  <data kind="new">
    <a>1</a>
    <b>2</b>
  </data>
  <x>
    <y>1</y>
  </x>
</Dock>)");

    const support::TempDir folder;
    EXPECT_FALSE(dock.parser().writeXMLToFilePathInUTF8(""));
    EXPECT_FALSE(XMLParser().writeXMLToFilePathInUTF8(folder / "dock.xml"));
    EXPECT_TRUE(dock.parser().writeXMLToFilePathInUTF8(folder / "dock.xml"));
    EXPECT_EQ(support::readFile(folder / "dock.xml"), dock.str() + "\n");
}

TEST(XMLBuilder, AnyValueComesBackFromTheText) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"a<b> & &amp; \"c\" 'd' ]]>", "a<b> & &amp; \"c\" 'd' ]]>"},
        {"é 日本 😀\t\r\n", "é 日本 😀\t\r\n"},
        {" ", " "},
        {"bell\a", "bell\uFFFD"},
        {"nul\0end"s, "nul\uFFFDend"},
        {"\xFF-\xC3", "\uFFFD-\uFFFD"},
        {"\xEF\xBF\xBE", "\uFFFD"},
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& [given, expected] : cases) {
        XMLBuilder builder("a");
        builder.root().attribute("added", given).attribute("set", "").add("added", given).add("set").add("text", "x");
        for (const char* const query : {"/a/@set", "/a/set", "/a/text/text()"}) {
            EXPECT_TRUE(builder.parser().setValueForXQuery(query, given));
        }
        const auto parsed = Parse(builder.str());
        for (const char* const query : {"/a/@added", "/a/added", "/a/@set", "/a/set", "/a/text"}) {
            EXPECT_EQ(parsed->value(query), expected) << query;
        }
    }
}

TEST(XMLBuilder, RefusesWhatWouldBreakTheDocument) {
    XMLBuilder builder("a");
    XMLParser& parser = builder.parser();
    XMLNode* const root = builder.root().node();
    for (const std::string& name : {""s, "two words"s, "1st"s, "x><y"s, "x\0y"s, "\xFF"s}) {
        EXPECT_FALSE(parser.addChildToNode(name, "v", root)) << name;
        EXPECT_FALSE(parser.addAttributeToNode(root, name, "v")) << name;
    }
    XMLNode* const child = builder.root().child("b", "text").node();
    EXPECT_FALSE(parser.addChildToNode(root, child));
    EXPECT_FALSE(parser.addChildToNode(child, child));
    EXPECT_FALSE(parser.addChildToNode("c", "", parser.getNodeForXQuery("//b/text()")));
    EXPECT_FALSE(parser.addChildToNode("c", "", nullptr));
    EXPECT_FALSE(parser.setValueForXQuery("//missing", "v"));
    EXPECT_EQ(builder.compactStr(), "<a><b>text</b></a>");
}

TEST(XMLBuilder, AMovedSubtreeSurvivesEitherParser) {
    for (const bool sourceDiesFirst : {true, false}) {
        auto target = Parse("<envelope/>");
        auto source =
            Parse("<!DOCTYPE p:body [<!ENTITY e '<i>x</i>'>]><p:body xmlns:p='urn:p' xml:id='n'>&e;</p:body>");
        XMLNode* const envelope = target->getNodeForXQuery("/envelope");
        XMLNode* const body = source->getNodeForXQuery("/*");
        ASSERT_TRUE(target->addChildToNode(body, envelope));

        XMLNode* root = body;
        EXPECT_TRUE(source->getRootNode(root));
        EXPECT_EQ(root, nullptr);

        (sourceDiesFirst ? source : target).reset();
        XMLParser& survivor = sourceDiesFirst ? *target : *source;
        EXPECT_TRUE(survivor.addChildToNode("later", "2", body));
        EXPECT_EQ(Markup(survivor, body), R"(<p:body xml:id="n" xmlns:p="urn:p"><i>x</i><later>2</later></p:body>)");
        if (sourceDiesFirst) {
            EXPECT_EQ(target->value("/envelope/p:body/later"), "2");
        }
    }
}

// Whether a reader that heeds namespaces finds the text well-formed, with every prefix declared.
bool ParsesWithNamespaces(const std::string& text) {
    int errors = 0;
    xmlSetStructuredErrorFunc(&errors, [](void* count, xmlError* /*error*/) { ++*static_cast<int*>(count); });
    xmlDoc* const document =
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xmlFreeDoc(document);
    return document != nullptr && errors == 0;
}

TEST(XMLBuilder, AMovedNodeTakesTheNamespacesThatItUsesAlong) {
    const struct {
        const char* situation;
        std::string source, target, moved;
    } cases[] = {
        {"a prefix declared above", "<r xmlns:p='urn:p'><p:x p:k='1'><p:y/></p:x></r>", "<d/>",
         R"(<p:x p:k="1" xmlns:p="urn:p"><p:y/></p:x>)"},
        {"a prefix of an attribute", "<r xmlns:a='urn:a'><x a:k='1'/></r>", "<d/>", R"(<x a:k="1" xmlns:a="urn:a"/>)"},
        {"a prefix bound elsewhere at the target", "<r xmlns:p='urn:p'><p:x/></r>", "<d xmlns:p='urn:q'/>",
         R"(<p:x xmlns:p="urn:p"/>)"},
        {"a prefix bound alike at the target", "<r xmlns:p='urn:p'><p:x/></r>", "<d xmlns:p='urn:p'/>", "<p:x/>"},
        {"a prefix declared within", "<r><x xmlns:q='urn:q'><q:y/></x></r>", "<d/>",
         R"(<x xmlns:q="urn:q"><q:y/></x>)"},
        {"the default namespace", "<r xmlns='urn:d'><x/></r>", "<d/>", R"(<x xmlns="urn:d"/>)"},
        {"no namespace into a default one", "<r><x/></r>", "<d xmlns='urn:d'/>", R"(<x xmlns=""/>)"},
        {"the prefix that needs no declaration", "<r><x xml:lang='en'/></r>", "<d/>", R"(<x xml:lang="en"/>)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.situation);
        const auto source = Parse(row.source);
        const auto target = Parse(row.target);
        XMLNode* const moved = source->getNodeForXQuery("/r/*");
        ASSERT_TRUE(target->addChildToNode(moved, target->getNodeForXQuery("/d")));
        EXPECT_EQ(Markup(*target, moved), row.moved);
        std::string text;
        target->getXMLString(text);
        EXPECT_TRUE(ParsesWithNamespaces(text)) << text;
    }
}

TEST(XMLBuilder, NodesMayTravelBackAndForthAndThroughAParserWithoutADocument) {
    auto first = Parse("<a>one</a>");
    auto second = Parse("<b>two</b>");
    XMLNode* const a = first->getNodeForXQuery("/a");
    XMLNode* const two = second->getNodeForXQuery("/b/text()");
    {
        XMLParser helper;
        XMLNode* made = nullptr;
        ASSERT_TRUE(helper.createNodeWithNameAndValue("made", "", made));
        ASSERT_TRUE(helper.addChildToNode(two, a));
        ASSERT_TRUE(helper.addChildToNode(made, a));
    }
    EXPECT_EQ(Markup(*first, two), "two");
    ASSERT_TRUE(second->addChildToNode(a, second->getNodeForXQuery("/b")));
    first.reset();
    EXPECT_EQ(Markup(*second, second->getNodeForXQuery("/b")), "<b><a>onetwo<made/></a></b>");
}

TEST(XMLBuilder, RemovedNodesLeaveTheTextButStayValid) {
    const auto parser = Parse("<a x='1' y='2'><gone>1</gone><set><old>2</old>text</set></a>");
    const auto removed = parser->nodes("/a/@* | //gone | //old");
    ASSERT_EQ(removed.size(), 4U);

    for (XMLNode* const node : {removed[0], removed[1], removed[0], removed[2], static_cast<XMLNode*>(nullptr)}) {
        EXPECT_TRUE(parser->deleteNode(node));
    }
    EXPECT_TRUE(parser->setValueForXQuery("//set", "new"));

    EXPECT_EQ(Markup(*parser, parser->getNodeForXQuery("/")), "<a><set>new</set></a>");
    EXPECT_EQ(Markup(*parser, removed[0]), "x=\"1\"");
    EXPECT_EQ(Markup(*parser, removed[2]), "<gone>1</gone>");
    EXPECT_EQ(Markup(*parser, removed[3]), "<old>2</old>");
}

}  // namespace
}  // namespace TavikUtils
