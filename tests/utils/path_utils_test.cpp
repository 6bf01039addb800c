#include "utils/path_utils.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace TavikUtils::FileUtils {
namespace {

// What an operation makes of `path`; nothing if it fails, which must leave the path alone.
template <typename Operation, typename... Arguments>
std::optional<std::string> After(Operation operation, const std::string& path, Arguments... arguments) {
    std::string edited = path;
    if (operation(edited, arguments...)) {
        return edited;
    }
    EXPECT_EQ(edited, path);
    return std::nullopt;
}

TEST(Paths, JoiningAndCutting) {
    EXPECT_EQ(After(AppendPath, "a", "b"), "a/b");
    EXPECT_EQ(After(AppendPath, "a/", "//b"), "a/b");
    EXPECT_EQ(After(AppendPath, "a", "/"), "a/");
    EXPECT_EQ(After(AppendPath, "a", ""), std::nullopt);
    EXPECT_EQ(After(AppendPath, "", "b"), std::nullopt);

    EXPECT_EQ(After(RemoveSeparatorAtEnd, "/a/b//"), "/a/b");
    EXPECT_EQ(After(RemoveSeparatorAtEnd, "/"), "");
    EXPECT_EQ(After(RemoveSeparatorAtEnd, ""), std::nullopt);

    EXPECT_EQ(After(GetParentDirectory, "/a/b/"), "/a");
    EXPECT_EQ(After(GetParentDirectory, "b"), ".");
    EXPECT_EQ(After(GetParentDirectory, "/"), "/");
    EXPECT_EQ(After(GetParentDirectory, ""), std::nullopt);

    for (const auto& [path, expected] : {std::pair("/a/b.txt", "b.txt"), {"/a/b/", ""}, {"b.txt", "untouched"}}) {
        std::string name = "untouched";
        GetFileNameFromPath(path, name);
        EXPECT_EQ(name, expected);
    }
}

TEST(Paths, Standardising) {
    const support::ScopedEnv home("HOME", "/home/ann");
    for (const auto& [path, expected] : {std::pair("\\a\\.\\\\b\\", "/a/b"),
                                         {"/a/../../b", "/b"},
                                         {"a/../b/", "a/../b"},
                                         {"~/x/../y", "/home/ann/y"},
                                         {"~no-such-user/x", "~no-such-user/x"},
                                         {"/", "/"},
                                         {"./", "."},
                                         {"", ""}}) {
        EXPECT_EQ(After(ConvertPathToOSPath, path), expected);
    }
}

TEST(Paths, OnlyTheLastComponentHasAnExtension) {
    EXPECT_EQ(RenameExtension("/a.b/c.tar.gz", ".txt"), "/a.b/c.tar.txt");
    EXPECT_EQ(RenameExtension("/a.b/c", ".txt"), "/a.b/c.txt");
    EXPECT_EQ(RenameExtension("c", ".txt"), "c.txt");
}

TEST(Paths, RelativePaths) {
    EXPECT_EQ(GetRelativePath("/Users/X/", "\\users//x/Docs/f"), "Docs/f");
    EXPECT_EQ(GetRelativePath("ab", "abc"), "c");
    EXPECT_EQ(GetRelativePath("/a/b", "/a/c/d"), "");
    EXPECT_EQ(GetRelativePath("/a/b", "/a/b//"), "");
    EXPECT_EQ(GetRelativePath("/a/b", "/a////"), "");
    EXPECT_EQ(GetRelativePath("/a////", "/a/b"), "");
}

TEST(Paths, ResolvingFallsBackOnTheInput) {
    const support::TempDir folder;
    support::writeFile(folder / "real", "");
    std::filesystem::create_symlink("real", folder / "link");

    std::string resolved;
    EXPECT_TRUE(getAbsoluteFilePath(folder / "./link", resolved));
    EXPECT_TRUE(resolved.ends_with("/real")) << resolved;
    EXPECT_FALSE(getAbsoluteFilePath("./missing", resolved));
    EXPECT_EQ(resolved, "./missing");
}

}  // namespace
}  // namespace TavikUtils::FileUtils
