/*
 * Parses comments directly through the notifications manager, before and after the panel is open,
 * to show that a comment whose asset needs a thumbnail is turned down as long as no download can
 * be started.
 */
#include "context/context_test.h"
#include "notifications/core/notifications_manager.h"

namespace RoriZazurOZ {
namespace {

class ThumbnailPool : public ContextTest {
protected:
    ThumbnailPool() { serveHttps(); }
};

TEST_F(ThumbnailPool, ACommentThatNeedsADownloadIsRejectedUntilThereIsOne) {
    const auto parse = [](const std::string& id, const std::string& assetUrl) {
        NotificationDocument document{.id = id,
                                      .type = types::kFolder,
                                      .subType = subtypes::kAssetComment,
                                      .timestamp = "1",
                                      .payload = R"({"comment": "", "asset": {"url": ")" + assetUrl + "\"}}"};
        return context().m_notificationsManager->parseNotification(document);
    };
    start();
    // Without a location in the URL there is no asset to fetch, so this one parses even before the
    // panel is open.
    EXPECT_TRUE(parse("no asset", "https://files.example/f"));
    EXPECT_FALSE(parse("early", "https://files.example/f?location=/eu1/a"));
    EXPECT_TRUE(host.log.has("jobManager not initialized."));

    openPanel();
    EXPECT_TRUE(parse("late", "https://files.example/f?location=/eu1/a"));
    // Parsing alone has started the download, and the announcement names "late" but not the
    // rejected "early".
    EXPECT_THAT(host.view.messages.waitFor("UpdateAssetThumbnail").texts("//id"), testing::ElementsAre("late"));
}

}  // namespace
}  // namespace RoriZazurOZ
