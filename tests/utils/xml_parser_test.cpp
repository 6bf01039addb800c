/*
 * Drives XMLParser from parsing, through XPath queries and node walking, to the markup it writes
 * back, checking results, failures and log lines. A parser starts empty and takes one document,
 * either strictly from a string or with repairs from a file; only a failed parse leaves it open to
 * another try. Nodes and lists come back as raw pointers into the parser that found them, so that
 * parser has to outlive their use. File cases write into a temporary folder first, and tests share
 * no variables.
 */
#include "utils/xml_parser.h"

#include <sys/inotify.h>

#include <array>
#include <future>
#include <thread>

#include <gmock/gmock.h>

#include "platform/file_descriptor.h"
#include "support/temp_dir.h"
#include "utils/log_capture.h"

namespace TavikUtils {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::StartsWith;

// Drops the result of getXMLStringOfNode. The preset text stands in for it: if nothing was
// written, the caller's comparison fails on "untouched" instead of passing on an empty string.
std::string Markup(XMLParser& parser, const std::string& query) {
    std::string markup = "untouched";
    parser.getXMLStringOfNode(parser.getNodeForXQuery(query), markup);
    return markup;
}

TEST(XMLParser, QueriesGiveTheStringValueOfTheFirstMatch) {
    XMLParser parser;
    // The declaration names ISO-8859-1, yet é is expected back unchanged: for a string the
    // declared encoding must not be applied, or the two UTF-8 bytes of é would turn into two
    // characters.
    ASSERT_TRUE(parser.initWithXMLString(R"(<?xml version="1.0" encoding="ISO-8859-1"?>
        <!DOCTYPE list [<!ENTITY maker "Vel&#116;o">]>
        <list code="7">
            <item><type>x<b>y</b></type></item>
            <item><type>second</type><empty/><blank> </blank></item>
            <text>a &amp; <![CDATA[<b>]]> é &maker;</text>
        </list>)"));

    // std::nullopt means the query must fail and leave the output alone, which differs from
    // "//empty", where a node is found and its value is "". "count(//item)" is valid XPath but
    // yields a number, not nodes, so it counts as a failure, as does the namespace axis.
    // "/list/item/type" matches twice; the first gives "xy", text of nested elements included.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"/list/item/type", "xy"},
        {"//list/item[2]/type", "second"},
        {"/list/@code", "7"},
        {"//empty", ""},
        {"//blank", " "},
        {"//text", "a & <b> é Velto"},
        {"/item", std::nullopt},
        {"//item[3]", std::nullopt},
        {"//[", std::nullopt},
        {"", std::nullopt},
        {"count(//item)", std::nullopt},
        {"/list/namespace::*", std::nullopt},
    };
    for (const auto& [query, expected] : cases) {
        std::string value = "untouched";
        EXPECT_EQ(parser.stringValueForXQuery(query, value), expected.has_value()) << query;
        EXPECT_EQ(value, expected.value_or("untouched")) << query;
        EXPECT_EQ(parser.nodeExistsXQuery(query), expected.has_value()) << query;
    }

    // Matches are appended, so "first" survives, and the count covers the latest query alone: 2
    // although the vector then holds 3. A malformed query fails and leaves the count at -1, while
    // a valid one without matches succeeds with 0.
    std::vector<std::string> values{"first"};
    int count = -1;
    EXPECT_FALSE(parser.stringValueListForXQuery("//[", values, &count));
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(parser.stringValueListForXQuery("//missing", values, &count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(parser.stringValueListForXQuery("//type", values, &count));
    EXPECT_EQ(count, 2);
    EXPECT_THAT(values, ElementsAre("first", "xy", "second"));
}

TEST(XMLParser, NamesAreMatchedAndWrittenAsTheyStand) {
    const std::string text =
        R"(<a xmlns="urn:a" xmlns:p="urn:p"><script>1</script><p:b p:k="x:y">2</p:b><q:c>3</q:c></a>)";
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(text));

    // An unprefixed name matches although the element is in the default namespace urn:a, where
    // plain XPath would find nothing.
    EXPECT_EQ(parser.value("/a/script"), "1");
    EXPECT_EQ(parser.value("//script"), "1");
    // Names are compared with their prefix, so "/a/b" further down must not find p:b. The colons
    // of the axis and of the quoted 'x:y' are not prefixes and have to stay as they are.
    EXPECT_EQ(parser.value("/child::a/p:b[@p:k='x:y']"), "2");
    EXPECT_EQ(parser.value("//q:c"), "3");
    EXPECT_FALSE(parser.nodeExistsXQuery("/a/b"));
    EXPECT_THAT(parser.getAttrsMapOfNode(parser.getNodeForXQuery("//p:b")), ElementsAre(Pair("p:k", "x:y")));
    EXPECT_THAT(parser.getAttrsMapOfNode(parser.getNodeForXQuery("/a")), IsEmpty());
    EXPECT_EQ(Markup(parser, "/a"), text);
}

TEST(XMLParser, WhatWasReadIsWrittenWellFormed) {
    // The first text shows that & and < inside a namespace name are escaped again on output, and
    // that xmlns="" is kept. In the second, the external DTD is not loaded, so the entity stays
    // undeclared; it reads as nothing, turning "1&elsewhere;2" into "12".
    for (const auto& [text, expected] : {
             std::pair("<a xmlns='urn:a?b&amp;c&lt;'><b xmlns=''/></a>",
                       R"(<a xmlns="urn:a?b&amp;c&lt;"><b xmlns=""/></a>)"),
             {"<!DOCTYPE a SYSTEM 'a.dtd'><a k='&elsewhere;'>1&elsewhere;2</a>", R"(<a k="">12</a>)"},
         }) {
        XMLParser parser;
        ASSERT_TRUE(parser.initWithXMLString(text)) << text;
        EXPECT_EQ(Markup(parser, "/a"), expected);
    }
}

TEST(XMLParser, HoldsTheFirstDocumentThatParsesAndPrintsNothing) {
    XMLParser parser;
    testing::internal::CaptureStderr();
    // Each text breaks a different rule, from a missing root element to an undeclared entity. The
    // same parser is reused throughout, so a failure must leave it able to accept the good
    // document afterwards.
    for (const char* const bad : {"", "text", "<a>", "<a>&</a>", "<a>\x01</a>", "<a/><b/>", "<a>&unknown;</a>"}) {
        EXPECT_FALSE(parser.initWithXMLString(bad)) << bad;
        EXPECT_FALSE(parser.isInitialized());
    }
    EXPECT_TRUE(parser.initWithXMLString("<a>1</a>"));
    EXPECT_FALSE(parser.nodeExistsXQuery("/a[unknown()]"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    support::LogCapture log;
    EXPECT_FALSE(parser.initWithXMLString("<a>2</a>"));
    EXPECT_THAT(log.take(), ElementsAre(StartsWith("40 XMLParser: Error Description : XML is already initialized")));
    EXPECT_EQ(parser.value("/a"), "1");
}

TEST(XMLParser, ExternalEntitiesOpenNoFile) {
    const support::TempDir folder;
    const std::string secret = folder / "secret";
    support::writeFile(secret, "<!ENTITY e 'leaked'>");
    // The watch is added after the file is written, so that write leaves no event. Non-blocking
    // mode makes a read fail at once when nothing was opened. Since the file itself is watched and
    // not its folder, an event carries no name and fits exactly in one inotify_event.
    const platform::FileDescriptor opens(inotify_init1(IN_NONBLOCK));
    ASSERT_GE(inotify_add_watch(opens.get(), secret.c_str(), IN_OPEN), 0);
    std::array<char, sizeof(inotify_event)> event{};

    // These are the three ways to refer to a file: a general entity, a parameter entity and the
    // external subset. The file declares e, so loading it through either of the last two would
    // make &e; read "leaked".
    for (const std::string& doctype : {
             "<!DOCTYPE a [<!ENTITY e SYSTEM 'file://" + secret + "'>]>",
             "<!DOCTYPE a [<!ENTITY % p SYSTEM '" + secret + "'> %p;]>",
             "<!DOCTYPE a SYSTEM '" + secret + "'>",
         }) {
        const std::string text = doctype + "<a>&e;</a>";
        support::writeFile(folder / "a.xml", text);
        XMLParser fromText;
        XMLParser fromFile;
        // Whether these parses succeed is left open; what counts is that no text comes through and
        // no open is recorded.
        fromText.initWithXMLString(text);
        fromFile.initWithXMLPath(folder / "a.xml");
        EXPECT_EQ(fromText.value("/a") + fromFile.value("/a"), "") << doctype;
        EXPECT_FALSE(opens.readExactly(event)) << doctype;
    }

    support::readFile(secret);
    EXPECT_TRUE(opens.readExactly(event)) << "the watch itself does not work";
}

TEST(XMLParser, EntitiesMayNestButNotExplode) {
    // Each level refers twice to the one below, so level n holds 2^n copies of x: 4 for two
    // levels, over a billion for thirty. The blanks around the i elements do not appear in "xxxx".
    const auto nested = [](int levels) {
        std::string text = "<!DOCTYPE a [<!ENTITY e0 ' <i>x</i> '>";
        for (int i = 1; i <= levels; ++i) {
            const std::string lower = "&e" + std::to_string(i - 1) + ";";
            text.append("<!ENTITY e" + std::to_string(i) + " '").append(lower).append(lower).append("'>");
        }
        return text + "]><a>&e" + std::to_string(levels) + ";</a>";
    };
    XMLParser parser;
    EXPECT_FALSE(parser.initWithXMLString(nested(30)));
    EXPECT_TRUE(parser.initWithXMLString(nested(2)));
    EXPECT_EQ(parser.value("/a"), "xxxx");
}

TEST(XMLParser, FilesAreRepairedWherePossible) {
    // A bare & becomes text, while real references and CDATA keep their meaning, and an unclosed
    // element is closed at the end. A CDATA opening inside a comment opens nothing, so "y" after
    // that comment is still read; a comment that never ends swallows the rest. Unlike for strings,
    // the declared encoding is applied: byte E9 becomes é.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"<a>x &amp; y</a>", "x & y"},
        {"<a>?p=1&q=2 &lt; <![CDATA[&]]><!-- & --></a>", "?p=1&q=2 < &"},
        {"<a>cut & short", "cut & short"},
        {"<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>", "é"},
        {"<a>x &<!-- <![CDATA[ & -->y", "x &y"},
        {"<a>x<!-- & never closed -- </a>", "x"},
        {"no markup", std::nullopt},
        {"", std::nullopt},
    };
    const support::TempDir folder;
    for (const auto& [content, expected] : cases) {
        support::writeFile(folder / "a.xml", content);
        XMLParser parser;
        EXPECT_EQ(parser.initWithXMLPath(folder / "a.xml"), expected.has_value()) << content;
        EXPECT_EQ(parser.find("/a"), expected) << content;
    }

    support::LogCapture log;
    EXPECT_FALSE(XMLParser().initWithXMLPath(folder / "missing"));
    EXPECT_THAT(log.take(), ElementsAre(StartsWith("40 XMLParser: ERROR invalid xml file path."),
                                        StartsWith("40 XMLParser: Error Description Error 2 ")));
}

TEST(XMLParser, InvalidUTF8ComesOutAsReplacementCharactersFromEitherParse) {
    // Every invalid byte gives one replacement character, not every broken sequence: the cut-off
    // E2 82 gives two and the encoded surrogate ED A0 80 three. Bad bytes in a comment or an
    // element name must not stop the parse either.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<a>x\xFFy</a>", "x\uFFFDy"},
        {"<a>\xC3\xA9 \xE2\x82 \xC3</a>", "\u00E9 \uFFFD\uFFFD \uFFFD"},
        {"<a k='\xED\xA0\x80'/>", "\uFFFD\uFFFD\uFFFD"},
        {"<a><![CDATA[\xC0\xAF]]><!--\xFF--></a>", "\uFFFD\uFFFD"},
        {"<\xFF>x</\xFF>", "x"},
    };
    const support::TempDir folder;
    for (const auto& [content, expected] : cases) {
        support::writeFile(folder / "a.xml", content);
        XMLParser fromText;
        XMLParser fromFile;
        EXPECT_TRUE(fromText.initWithXMLString(content)) << content;
        EXPECT_TRUE(fromFile.initWithXMLPath(folder / "a.xml")) << content;
        for (XMLParser* const parser : {&fromText, &fromFile}) {
            std::string markup;
            parser->getXMLString(markup);
            EXPECT_EQ(parser->value("/*") + parser->value("/*/@k"), expected) << content;
            EXPECT_TRUE(XMLParser().initWithXMLString(markup)) << markup;
        }
    }
}

// A text of many comments and CDATA sections that never end, the last of them before a bare "&".
TEST(XMLParser, ParsingTakesTimeInProportionToTheText) {
    std::string content = "<a>";
    // Each round adds 13 characters, about 520,000 in all. Scanning to the end from every opening
    // would touch billions of characters.
    for (int i = 0; i < 40'000; ++i) {
        content += "<!--<![CDATA[";
    }
    content += "&";
    const support::TempDir folder;
    support::writeFile(folder / "a.xml", content);

    // Far longer than both parses may take on any machine, and far shorter than looking for the rest of the text from
    // every opening takes. When it runs out, the parses go on in the background until the process ends.
    std::packaged_task<std::pair<bool, std::optional<std::string>>()> parse([content, path = folder / "a.xml"] {
        XMLParser strict;
        XMLParser repairing;
        const bool read = strict.initWithXMLString(content);
        repairing.initWithXMLPath(path);
        return std::pair(read, repairing.find("/a"));
    });
    auto result = parse.get_future();
    std::thread(std::move(parse)).detach();
    // The assertion has to come before get(), which would otherwise block until the parses end.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(result.get(), std::pair(false, std::optional<std::string>("")));
}

TEST(XMLParser, WalkingChildrenSkipsCommentsAndIndentation) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString("<a n='é&quot;'>\n <!--c-->\n <k>1&lt;</k>\n <k>2</k>\n <m/>\n</a>"));
    XMLNode* root = nullptr;
    ASSERT_TRUE(parser.getRootNode(root));

    int count = 0;
    XMLNodeList* const children = parser.getChildrenNodeList(root, &count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(parser.getNodeAtIndexFromNodeList(children, -1), nullptr);
    EXPECT_EQ(parser.getNodeAtIndexFromNodeList(children, 3), nullptr);
    XMLNode* const empty = parser.getNodeAtIndexFromNodeList(children, 2);
    // A node without children still gives a list, just an empty one, so null is not the sign for
    // "no children".
    EXPECT_NE(parser.getChildrenNodeList(empty, &count), nullptr);
    EXPECT_EQ(count, 0);

    std::string text;
    EXPECT_TRUE(parser.getNodeValueAtIndexFromNodeList(children, 1, text));
    EXPECT_EQ(text, "2");
    // This writes the first child element, not the node itself, whereas getNodeFirstChildString
    // below also accepts a comment and skips only the indentation.
    EXPECT_TRUE(parser.getNodeXMLString(root, text));
    EXPECT_EQ(text, "<k>1&lt;</k>");
    EXPECT_TRUE(parser.getNodeFirstChildString(root, text));
    EXPECT_EQ(text, "<!--c-->");
    EXPECT_FALSE(parser.getNodeXMLString(empty, text));
    EXPECT_TRUE(parser.getNodeTag(empty, text));
    EXPECT_EQ(text, "m");
    EXPECT_EQ(Markup(parser, "/a/@n"), "n=\"é&quot;\"");
    EXPECT_EQ(Markup(parser, "/a/k/text()"), "1&lt;");

    // Children are keyed by tag and the first of a repeated tag wins, so k keeps "1<" and not "2".
    // getMapOfNode instead maps the node's own tag to its whole text, "1<2".
    EXPECT_THAT(parser.getMapFromNode(root), ElementsAre(Pair("k", "1<"), Pair("m", "")));
    EXPECT_THAT(parser.getMapOfNode(root), ElementsAre(Pair("a", "1<2")));
    EXPECT_THAT(parser.getMapOfNode(parser.getNodeForXQuery("//comment()")), IsEmpty());
    EXPECT_EQ(parser.childValue(root, "k"), "1<");
    EXPECT_EQ(parser.childValue(root, "comment"), std::nullopt);
}

TEST(XMLParser, AListIsReadThroughAnyParserThatHoldsADocument) {
    XMLParser owner;
    ASSERT_TRUE(owner.initWithXMLString("<a><k>1</k><k>2</k></a>"));
    int count = 0;
    XMLNodeList* const list = owner.getNodeListForXQuery("//k", &count);
    EXPECT_EQ(count, 2);

    support::LogCapture log;
    // No match is not an error: null, a count of 0 and nothing logged. The earlier list stays
    // usable after this query.
    EXPECT_EQ(owner.getNodeListForXQuery("//missing", &count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_THAT(log.take(), IsEmpty());

    XMLParser other;
    // The reading parser must hold some document, though not the one the list came from; once it
    // does, it returns the very same node pointer as the owner.
    EXPECT_EQ(other.getNodeAtIndexFromNodeList(list, 1), nullptr);
    EXPECT_THAT(log.take(),
                ElementsAre("20 XMLParser: XML Not initialized", "20 XMLParser: Error in getNodeAtIndexFromNodeList"));
    ASSERT_TRUE(other.initWithXMLString("<b/>"));
    EXPECT_EQ(other.getNodeAtIndexFromNodeList(list, 1), owner.nodes("//k").at(1));
}

TEST(XMLParser, AnyNumberOfPassingParsersMayReadOneParsersNodes) {
    XMLParser owner;
    ASSERT_TRUE(owner.initWithXMLString("<a><k/></a>"));
    XMLNode* const root = owner.getNodeForXQuery("/a");
    // Enough to exhaust the stack if each left a link that the owner's destructor had to follow.
    for (int i = 0; i < 200'000; ++i) {
        int count = 0;
        // The temporary parser holds no document, yet it can list another's children, and its
        // destruction must leave the owner's nodes intact.
        XMLParser().getChildrenNodeList(root, &count);
        ASSERT_EQ(count, 1);
    }
}

TEST(XMLParser, SeparateParsersWorkAtOnce) {
    // The threads join when the vector is destroyed, so the test cannot end before they do. They
    // all run through the same 1500 names, each with parsers of its own.
    std::vector<std::jthread> threads(4);
    for (auto& thread : threads) {
        thread = std::jthread([] {
            // Enough different queries to overflow the cache of compiled ones.
            for (int i = 0; i < 1500; ++i) {
                const std::string name = "n" + std::to_string(i);
                XMLParser parser;
                ASSERT_TRUE(parser.initWithXMLString("<a><" + name + " k='v'/></a>"));
                ASSERT_EQ(parser.value("/a/" + name + "/@k"), "v");
            }
        });
    }
}

}  // namespace
}  // namespace TavikUtils
