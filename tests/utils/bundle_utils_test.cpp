#include "utils/files/bundle_utils.h"

#include <cstdint>
#include <cstring>

#include <gmock/gmock.h>

#include "support/temp_dir.h"
#include "utils/log_capture.h"

namespace TavikUtils::FileUtils {
namespace {

using StringUtils::PackageVersion;
using testing::ElementsAre;
using testing::StartsWith;

std::string PropertyList(const std::string& entries) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
        <!DOCTYPE plist SYSTEM "http://plist.example/1.0.dtd">
        <plist version="1.0"><dict>)" +
           entries + "</dict></plist>";
}

// The image holds a header, a command of no interest, the text segment with two sections, and the property list.
constexpr std::size_t kCommandCount = 16;
constexpr std::size_t kOtherCommand = 28;
constexpr std::size_t kSegment = kOtherCommand + 8;
constexpr std::size_t kPlistSection = kSegment + 56 + 68;
constexpr std::size_t kPlist = kPlistSection + 68;

void SetWord(std::string& image, std::size_t offset, std::size_t value) {
    const auto word = static_cast<std::uint32_t>(value);
    std::memcpy(&image[offset], &word, sizeof word);
}

std::string LibraryImage(const std::string& entries = "<key>CFBundleVersion</key><string>5.2.1.77</string>") {
    std::string image = std::string(kPlist, '\0') + PropertyList(entries) + '\0';
    SetWord(image, 0, 0xFEEDFACE);
    SetWord(image, kCommandCount, 2);
    SetWord(image, kOtherCommand + 4, 8);
    SetWord(image, kSegment, 1);
    SetWord(image, kSegment + 4, kPlist - kSegment);
    std::strcpy(&image[kSegment + 8], "__TEXT");
    SetWord(image, kSegment + 48, 2);
    std::strcpy(&image[kPlistSection], "__info_plist");
    SetWord(image, kPlistSection + 36, image.size() - kPlist);
    SetWord(image, kPlistSection + 40, kPlist);
    return image;
}

class Bundles : public testing::Test {
protected:
    std::optional<PackageVersion> versionOf(const std::string& image) const {
        support::writeFile(m_dir / "lib", image);
        PackageVersion version;
        return GetDynamicLibraryVersion(m_dir / "lib", version) ? std::optional(version) : std::nullopt;
    }

    support::TempDir m_dir;
};

TEST_F(Bundles, ALibraryGivesTheVersionInItsPropertyList) {
    EXPECT_EQ(versionOf(LibraryImage()), (PackageVersion{5, 2, 1, 77}));

    support::LogCapture log;
    EXPECT_EQ(versionOf(LibraryImage("<key>CFBundleVersion</key><true/><key>x</key><string>1</string>")), std::nullopt);
    EXPECT_EQ(log.take().back(), "50 FileUtils: Error Failed to get the dylib " + m_dir / "lib" + "  version");
    PackageVersion version;
    EXPECT_FALSE(GetDynamicLibraryVersion(m_dir / "missing", version));
    EXPECT_THAT(log.take(), ElementsAre(StartsWith("50 FileUtils: Error Failed open the dylib")));
}

TEST_F(Bundles, ATruncatedLibraryHasNoVersion) {
    const std::string image = LibraryImage();
    for (std::size_t length = 0; length < image.size(); ++length) {
        EXPECT_EQ(versionOf(image.substr(0, length)), std::nullopt) << length;
    }
}

TEST_F(Bundles, ALibraryThatLiesAboutItsLayoutHasNoVersion) {
    const std::vector<std::pair<std::size_t, std::uint32_t>> corruptions{
        {0, 0xFEEDFACF},
        {kCommandCount, 1},
        {kOtherCommand + 4, 0},
        {kOtherCommand + 4, 0xFFFFFFF8},
        {kSegment + 4, 8},
        {kSegment + 4, 56 + 68},
        {kSegment + 48, 1},
        {kPlistSection + 36, 0xFFFFFFFF},
        {kPlistSection + 40, 0xFFFFFFFF},
    };
    for (const auto& [offset, word] : corruptions) {
        std::string image = LibraryImage();
        SetWord(image, offset, word);
        EXPECT_EQ(versionOf(image), std::nullopt) << offset << " = " << word;
    }
}

TEST_F(Bundles, ABundleNamesAnExecutableInsideItself) {
    support::writeFile(m_dir / "A.app/Contents/MacOS/tool", "");
    for (const auto& [name, expected] :
         {std::pair<std::string, std::string>("tool", m_dir / "A.app/Contents/MacOS/tool"),
          {"missing", "untouched"},
          {"", "untouched"},
          {"../Info.plist", "untouched"}}) {
        support::writeFile(m_dir / "A.app/Contents/Info.plist",
                           PropertyList("<key>CFBundleExecutable</key><string>" + name + "</string>"));
        std::string path = "untouched";
        EXPECT_EQ(GetBundleExecutablePath(m_dir / "A.app", path), expected != "untouched");
        EXPECT_EQ(path, expected);
    }
}

}  // namespace
}  // namespace TavikUtils::FileUtils
