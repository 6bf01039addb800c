/*
 * Parses notification payloads and reads them through tables that pair a path with a target, which
 * is a text, styled JSON, a list or a map. The helpers parse first, stop if that failed, and then
 * let the payload fill the targets. The expectations look at the targets afterwards, so a target
 * left alone shows that its path led nowhere. One case changes the global locale of the process
 * and puts it back.
 */
#include "notifications/core/json_payload.h"

#include <locale>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace RoriZazurOZ {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

using Case = std::pair<std::string, std::string>;

// Tells a path that was not found from a value whose text is empty, such as null.
constexpr const char* kUntouched = "untouched";

void read(const std::string& json, const JsonFields& fields) {
    const std::optional<JsonPayload> payload = JsonPayload::parse(json);
    // A failed assertion leaves only this helper. The caller goes on with its targets as they
    // were.
    ASSERT_TRUE(payload) << json;
    payload->traverseJSON(fields);
}

std::string textAt(const std::string& path, const std::string& json) {
    std::string text = kUntouched;
    read(json, {{path, &text}});
    return text;
}

std::string styled(const std::string& value) {
    std::string text;
    read(R"({"body": )" + value + "}", {{".body", StyledJson{&text}}});
    return text;
}

TEST(JsonPayload, GivesEveryKindOfValueAsText) {
    // Whole numbers that fit 32 bits, signed or unsigned, keep their form. Others get three
    // decimals: -2147483648 stays as it is, and one less becomes -2147483649.000.
    const Case cases[] = {
        {R"("a \"1.5\" /* é */ \u00e9")", R"(a "1.5" /* é */ é)"},
        {"true", "true"},
        {"3", "3"},
        {"3.0", "3.000"},
        {"-0.125", "-0.125"},
        {"1.25E+2", "125.000"},
        {"25e-1", "2.500"},
        {"-2147483648", "-2147483648"},
        {"4294967295", "4294967295"},
        {"-2147483649", "-2147483649.000"},
        {"1700000000123", "1700000000123.000"},
        {"null", ""},
        {"[1]", ""},
        {R"({"v": 1})", ""},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(textAt(".v", R"({"v": )" + value + "}"), text) << value;
    }
}

TEST(JsonPayload, MergesNamesThatDifferInCaseButMatchesPathsExactly) {
    // Merging keeps the first spelling and the last value. With Name before name the member is
    // therefore called Name, and the exact path .user.name misses it. A later USER replaces the
    // whole user object, so its name is gone too.
    const Case cases[] = {
        {R"({"user": {"name": "a", "NAME": "b"}})", "b"},
        {R"({"user": {"name": "a", "\u004eame": "b"}})", "b"},
        {R"({"user": {"Name": "a", "name": "b"}})", kUntouched},
        {R"({"User": {"name": "a"}})", kUntouched},
        {R"({"user": {"name": "a"}, "USER": {"other": "b"}})", kUntouched},
        // Only names count, and only those of the same object.
        {R"({"Name": 1, "x": {"USER": 1}, "y": ["z", "USER"], "z": "USER", "user": {"name": "NAME"}})", "NAME"},
        {R"({"user": {"a\\": "}", "name": "a", /* "{ */ "Name": "b" // ["
           , "nAme": "c"}})",
         "c"},
        // Whatever is no object has no members.
        {R"({"user": [{"name": "a"}]})", kUntouched},
        {R"("user")", kUntouched},
    };
    for (const auto& [json, text] : cases) {
        EXPECT_EQ(textAt(".user.name", json), text) << json;
    }
}

TEST(JsonPayload, RefusesBrokenAndBottomlessTexts) {
    // The brackets balance, so nothing but the depth can be the reason for refusing this text.
    const std::string bottomless = std::string(100'000, '[') + std::string(100'000, ']');
    for (const char* text : {"", "{", "]}", R"({"a": 1,})", R"({"a\)", R"({"\u12": 1})", "[1.2.3]", "[1.5e]",
                             "[1.5e2e2]", "/*", bottomless.c_str()}) {
        EXPECT_FALSE(JsonPayload::parse(text)) << std::string(text).substr(0, 20);
    }
}

TEST(JsonPayload, AddsToListsAndMaps) {
    std::vector<std::string> list;
    std::map<std::string, std::string> map;
    // The same two containers serve all three reads, so what one read adds is still there for the
    // next.
    const JsonFields fields = {{".list", &list}, {".map", &map}};

    read(R"({"list": {"a": "b"}, "map": ["a"]})", fields);
    EXPECT_THAT(list, IsEmpty());
    EXPECT_THAT(map, IsEmpty());

    // The inner list contributes its own elements, "a" and "5". In the map, KEY merges into Key
    // within this text and gives 2, but the 3 of the next text does not replace an entry that is
    // already there.
    read(R"({"list": [["a", 5], null, {"b": 1}], "map": {"Key": 1, "KEY": 2, "É": {}, "é": true}})", fields);
    read(R"({"list": ["c"], "map": {"Key": 3, "new": 4}})", fields);
    EXPECT_THAT(list, ElementsAre("a", "5", "", "", "", "c"));
    EXPECT_THAT(map, ElementsAre(Pair("Key", "2"), Pair("new", "4"), Pair("É", ""), Pair("é", "true")));
}

TEST(JsonPayload, WritesAValueBackInCaseBlindOrder) {
    EXPECT_EQ(styled(R"("say \"x\"")"), "\"say \\\"x\\\"\"\n");
    EXPECT_EQ(styled("null"), "null\n");

    // With its quotes a word has 37 characters, so both on one line would take 80. The array is
    // broken up, while the short one further down stays on a line.
    const std::string word = '"' + std::string(35, 'w') + '"';
    EXPECT_EQ(styled("[" + word + "," + word + "]"), "[\n   " + word + ",\n   " + word + "\n]\n");

    // B and b become one member under the first spelling with the last value, and the comment is
    // dropped. The large number keeps its plain form here, without the decimals it gets as text.
    EXPECT_EQ(styled(R"({"c": [{"x": 2.5}, []], "B": 1, /* why */ "a": [1, true, {}], "b": 1700000000123})"), R"({
   "a" : [ 1, true, {} ],
   "B" : 1700000000123,
   "c" : [
      {
         "x" : 2.5
      },
      []
   ]
}
)");
}

TEST(JsonPayload, IgnoresTheHostsLocale) {
    // Under this facet 1234.5 with three decimals would read 1.234,500.
    struct DecimalComma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale owns the facet and deletes it, so there is no delete here.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    EXPECT_EQ(textAt(".v", R"({"v": 1234.5})"), "1234.500");
    EXPECT_EQ(styled("1.125"), "1.125\n");
    // The global locale belongs to the whole process, so later tests would format with a comma if
    // it stayed.
    std::locale::global(before);
}

}  // namespace
}  // namespace RoriZazurOZ
