/*
 * Checks lookup, insertion, removal, path resolution and ordering of JSON members whose names
 * match without regard to ASCII case. Each case parses literals through one helper and hands the
 * values to the functions under test. No state is shared, so the cases can run in any order.
 */
#include "notifications/core/json_members.h"

#include <compare>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "notifications/core/json_text.h"

namespace RoriZazurOZ::JsonMembers {
namespace {

using ::testing::ElementsAre;

// A literal that cannot be parsed becomes the string "not JSON", so a typo shows up as a failed
// expectation.
Json::Value json(const char* text) {
    return JsonText::read(text).value_or("not JSON");
}

TEST(JsonMembers, AreFoundWrittenAndRemovedInAnyAsciiCase) {
    Json::Value object = json(R"({"Name": 1, "name": 2, "MiXed": 3, "É": 4})");
    // The two spellings count as one member. The last value, 2, wins, while the name list below
    // shows that the first spelling, Name, stays.
    EXPECT_EQ(get(object, "NAME", 0), 2);
    EXPECT_EQ(get(object, "Nam", 0), 0);
    EXPECT_FALSE(isMember(object, "é"));

    findOrInsert(object, "nAME") = 5;
    findOrInsert(object, "added") = 6;
    EXPECT_TRUE(removeMember(object, "mixed"));
    EXPECT_FALSE(removeMember(object, "mixed"));
    EXPECT_THAT(getMemberNames(object), ElementsAre("added", "Name", "É"));
    EXPECT_EQ(object["Name"], 5);

    Json::Value list = json(R"(["name"])");
    EXPECT_FALSE(isMember(list, "name"));
    EXPECT_FALSE(removeMember(list, "name"));
}

TEST(JsonMembers, APathLeadsThroughNamesAndIndexes) {
    const Json::Value root = json(R"({"User": {"icons": [0, [{"URL": "a.png"}]]}})");
    // Addresses are compared here and below, so the result must be the element inside root and not
    // a copy.
    EXPECT_EQ(resolve(root, "."), &root);
    for (const char* path : {".user.ICONS[1][0].url", "user.icons.[1][0].url"}) {
        EXPECT_EQ(resolve(root, path), &root["User"]["icons"][1][0]["URL"]) << path;
    }
    for (const char* path : {".other.icons", ".user[0]", ".user.icons[2]", ".user.icons[]", ".user.icons[1"}) {
        EXPECT_EQ(resolve(root, path), nullptr) << path;
    }
}

TEST(JsonMembers, ValuesCompareBySizeThenNameThenValue) {
    EXPECT_TRUE(std::is_eq(compare(json(R"({"a": [{"X": 1}], "B": 2})"), json(R"({"A": [{"x": 1}], "b": 2})"))));

    // Size decides before names, names before values, and string values keep their case.
    const std::pair<const char*, const char*> ascending[] = {
        {R"({"z": 9})", R"({"a": 1, "b": 1})"},
        {R"({"a": 9})", R"({"B": 1})"},
        {R"({"a": 1, "B": 9})", R"({"a": 2, "B": 1})"},
        {R"({"a": "X"})", R"({"a": "x"})"},
        {"[9]", "[1, 1]"},
        {R"([{"a": 1}, 9])", R"([{"B": 1}, 1])"},
        {"[]", "{}"},
    };
    for (const auto& [first, second] : ascending) {
        EXPECT_TRUE(std::is_lt(compare(json(first), json(second)))) << first;
        EXPECT_TRUE(std::is_gt(compare(json(second), json(first)))) << first;
    }
}

}  // namespace
}  // namespace RoriZazurOZ::JsonMembers
