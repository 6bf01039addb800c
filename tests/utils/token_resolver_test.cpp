#include "utils/files/token_resolver.h"

#include <gtest/gtest.h>

namespace TavikUtils {
namespace {

std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    while (times-- > 0) {
        repeated += text;
    }
    return repeated;
}

TEST(Tokens, NestedTokensResolveAndUnknownOnesStay) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"a/[Temp]/b", "a//tmp/b"},
        {"[VeltoCommon]/Fonts", "/usr/local/share/Application Support/Velto/Fonts"},
        {"[Utilities]", "/opt/Utilities"},
        {"[Foo]/[temp]/[Temp]", "[Foo]/[temp]//tmp"},
        {"]x[Temp]", "]x/tmp"},
        {"[[Temp]]", "[/tmp]"},
        {Repeat("[Temp]", 31), Repeat("/tmp", 30) + "[Temp]"},
        {"]" + Repeat("[Temp]", 31), "]" + Repeat("/tmp", 31)},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        std::string result = "stale";
        EXPECT_EQ(FileUtils::ResolveToken(text, result), !expected.empty());
        EXPECT_EQ(result, expected);
    }
    EXPECT_EQ(TokenResolver('{', '}').ResolveToken("{Temp} {FontsFolder}"), "/tmp [Library]/Fonts");
}

TEST(Tokens, ValuesAreCachedResolved) {
    TokenResolver resolver;
    std::string value;
    EXPECT_TRUE(resolver.GetTokenValue("FontsFolder", value));
    EXPECT_EQ(value, "[Library]/Fonts");
    EXPECT_TRUE(resolver.GetTokenValue("FontsFolder", value));
    EXPECT_EQ(value, "/usr/local/share/Fonts");

    resolver.AddTokenValue("A", "x[A]y");
    resolver.AddTokenValue("A", "[A]z");
    EXPECT_EQ(resolver.ResolveToken("[A]"), "xyz");
}

TEST(Tokens, AValueThatReproducesItsTokenComesToAnEnd) {
    TokenResolver resolver;
    resolver.AddTokenValue("Empty", "");
    // Thirty tokens use up the scan, so the rest is stored as it stands.
    resolver.AddTokenValue("A", Repeat("[Empty]", 30) + "][A]");

    const std::string result = resolver.ResolveToken("[A]");
    EXPECT_TRUE(result.starts_with("]]]") && result.ends_with("][A]")) << result;
}

}  // namespace
}  // namespace TavikUtils
