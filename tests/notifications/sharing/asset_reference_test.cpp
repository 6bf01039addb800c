/*
 * Checks, without a server or a panel, the three string steps that lead from a file's page to its
 * thumbnail: taking the asset ID out of the page's URL, putting that ID into a look-up path, and
 * joining a server with the URI that the look-up yields. A refusal shows up as nullopt.
 */
#include "notifications/sharing/asset_reference.h"

#include <gtest/gtest.h>

namespace RoriZazurOZ {
namespace {

TEST(AssetReference, TheLocationOfAFilesPageNamesTheAsset) {
    const struct {
        const char* url;
        const char* region;
        // nullopt where the URL names no asset. Otherwise the last region segment and the last
        // non-blank segment count: /eu1/us1/b gives US/b. A region that is already set, such as
        // mars, wins over the path.
        std::optional<std::string> mapped;
    } cases[] = {
        {"https://h/f?location=/ap1/a/b", "", "AP/b"},
        {"https://h/f?location=/eu1/us1/b", "", "US/b"},
        {"https://h/f?location=/us1/b", "mars", "mars/b"},
        {"https://h/f?location&x=1&location=/eu1/a=b%20/ / &location=/us1/c", "", "EU/a=b%20"},
        {"https://h/f?location=/eu1/a#/b", "", "EU/a"},
        {"https://h/f#?location=/eu1/a", "", std::nullopt},
        {"https://h/f?Location=/eu1/a&xlocation=/eu1/a", "", std::nullopt},
        {"https://h/f?location=/ /", "EU", std::nullopt},
        {"https://h/f?location=eu1", "", std::nullopt},
        {"https://h/f?location=/EU1/a", "", std::nullopt},
    };
    for (const auto& row : cases) {
        AssetReference asset{.region = row.region};
        asset.getAssetIDAndLocation(row.url);
        EXPECT_EQ(asset.getMappedAssetID(row.url), row.mapped) << row.url;
    }
}

TEST(AssetReference, AnIdCannotLeaveItsQueryParameter) {
    EXPECT_EQ(resolvePath("US/urn:a-b_c.d~%2f"), "/resolve?id=US/urn:a-b_c.d~%2f");
    EXPECT_EQ(resolvePath("a&b=c#d e\r\n+é%zz%4"), "/resolve?id=a%26b%3Dc%23d%20e%0D%0A%2B%C3%A9%25zz%254");
}

TEST(AssetReference, AThumbnailStaysOnItsServer) {
    for (const char* uri : {"", "/a/b", "//evil.net/", "/@evil.net"}) {
        EXPECT_EQ(thumbnailUrl("https://h:8", uri), std::string("https://h:8") + uri + "/:rendition;size=104");
    }
    EXPECT_EQ(thumbnailUrl("https://h/api/", "a"), "https://h/api/a/:rendition;size=104");
    // Such a URI needs a slash between itself and the host: h followed directly by 0/a would name
    // the host h0.
    for (const char* uri :
         {"@evil.net/", ".evil.net/", "0/a", ":81", "\\@evil.net", "#@evil.net", "https://evil.net"}) {
        EXPECT_EQ(thumbnailUrl("https://h", uri), std::nullopt) << uri;
        EXPECT_EQ(thumbnailUrl("https://h:8", uri), std::nullopt) << uri;
    }
}

}  // namespace
}  // namespace RoriZazurOZ
