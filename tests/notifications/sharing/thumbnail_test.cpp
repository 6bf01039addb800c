/*
 * Follows the thumbnail of a commented file through its stages: a HEAD request looks up the
 * asset's ID, a GET downloads the picture into a folder on disk, and an announcement tells the
 * view the path and the notifications that use it. The tests control the order by stalling the web
 * service, publishing comments and then releasing it. They cover sharing, failures and retries,
 * where the token may go, and what happens when a session or the process ends halfway.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>

#include "notifications/sharing/sharing_test.h"
#include "support/eventually.h"
#include "support/raw_server.h"

namespace sharing {
namespace {

namespace fs = std::filesystem;
using host::WebService;
using ::testing::ElementsAre;

constexpr const char* kAnnouncement = "UpdateAssetThumbnail";

class Thumbnail : public SharingTest {
protected:
    Draft commentOn(const std::string& file, const std::string& id) const {
        // The region segment eu1 becomes the prefix EU, so a file named a is looked up as EU/a.
        return draft(id, kFolder, kComment).with(".asset.url", "https://files.example/f?location=/eu1/" + file);
    }

    static std::vector<std::string> idsOf(const host::Message& announcement) {
        return announcement.texts("Notifications/Notification/ids/id");
    }
    static std::string pathOf(const host::Message& announcement) {
        return announcement.text("Notifications/Notification/assetPath");
    }

    fs::path downloadFolder() const {
        const std::string prefix = "Creating download folder : ";
        // Uses the newest matching line, which after a second start of the panel is the folder of
        // that session.
        return host.log.last(prefix).text.substr(prefix.size());
    }

    // Returns once a download is stuck with its file half written.
    void stallADownload() {
        host.web.setFault(WebService::kAssets, host::Fault::StallInBody);
        show(commentOn("downloading", "c1"));
        host.web.requests.waitFor(WebService::kAssets);
        // The request's arrival does not mean that anything is on disk yet, hence the polling. A
        // failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(support::eventually([&] { return !fs::is_empty(downloadFolder()); }));
    }
};

TEST_F(Thumbnail, CommentsOnOneFileShareOneDownload) {
    openSharing();
    // Keeps the first look-up open until the second comment has arrived; otherwise c1 could be
    // finished before there is anything to share.
    host.web.setFault(WebService::kResolve, host::Fault::StallBeforeReply);
    show(commentOn("a b", "c1"));
    show(commentOn("a b", "c&2"));
    host.web.release();

    const host::Message announcement = host.view.messages.waitFor(kAnnouncement);
    // One announcement names both entries. The & in the second id has to survive the trip through
    // the markup.
    EXPECT_EQ(idsOf(announcement), host.view.timeline.each(&host::ViewItem::id));
    EXPECT_EQ(support::readFile(pathOf(announcement)), WebService::thumbnail());
    EXPECT_EQ(fs::path(pathOf(announcement)).parent_path(), downloadFolder());
    // This entry went out before the path was known, so the announcement is its only source for
    // the picture.
    EXPECT_FALSE(host.view.timeline.last("c1").xml.has("payload/projectIcon"));

    // Comes after the download, so the entry carries the path at once. The list of requests below
    // shows that nothing was fetched for it.
    show(commentOn("a b", "c3"));
    EXPECT_EQ(host.view.timeline.waitFor("c3").xml.text("payload/projectIcon"), pathOf(announcement));

    // Nothing of the session reaches the view after the header that its sign-out sends.
    const size_t headers = host.view.headers.count();
    host.container.signOut();
    host.view.headers.waitForCount(headers + 1);
    // Means something only after the header of the sign-out: before that, a second announcement
    // could still have been on its way.
    EXPECT_EQ(host.view.messages.count(kAnnouncement), 1);
    // Three comments led to one look-up and one download, with the space of the file name written
    // as %20.
    EXPECT_THAT(host.web.requests.each(&host::WebRequest::target),
                ElementsAre("/resolve?id=EU/a%20b", "/assets/EU/a%20b/:rendition;size=104"));
    EXPECT_THAT(host.web.requests.each(&host::WebRequest::method), ElementsAre("HEAD", "GET"));
    for (const host::WebRequest& request : host.web.requests.all()) {
        EXPECT_EQ(request.header("Authorization"), std::string("Bearer ") + host::kAccessToken);
        EXPECT_EQ(request.header("x-api-key"), host::kClientId);
    }
}

TEST_F(Thumbnail, AnEntryThatTheViewGetsAfterTheAnnouncementBringsItsThumbnailAlong) {
    openSharing();
    // Toasts precede the timeline's message, so the second one holds the batch up until the download is done.
    host.web.setFault(WebService::kResolve, host::Fault::StallBeforeReply);
    host.setHook("ShowTrayNotification", [this](const host::Message&) -> std::optional<std::string> {
        // The count already includes the toast being handled, so 2 is the second one. Waiting here
        // keeps the timeline's message back until the announcement is out, the order that this
        // test is about.
        if (host.messages.count("ShowTrayNotification") == 2) {
            host.web.release();
            host.view.messages.waitFor(kAnnouncement);
        }
        return std::nullopt;
    });
    host.engine.deliver({commentOn("a", "c1"), commentOn("a", "c&2")});
    const std::string path = pathOf(host.view.messages.waitFor(kAnnouncement));
    // Both entries were parsed before the path existed and reach the view after the announcement,
    // so the path has to be filled in when they are sent.
    for (const host::ViewItem& entry : host.view.timeline.waitForCount(2)) {
        EXPECT_EQ(entry.xml.text("payload/projectIcon"), path) << entry.id;
    }
}

TEST_F(Thumbnail, AReloadedViewKeepsIt) {
    openSharing();
    host.web.setFault(WebService::kResolve, host::Fault::StallBeforeReply);
    // With the look-up stalled, the entry is first sent without a path, so the reloaded view can
    // get it only from what the module has kept since.
    show(commentOn("a", "c1"));
    host.web.release();
    const std::string path = pathOf(host.view.messages.waitFor(kAnnouncement));

    // Drops the first showing of c1; waitFor would otherwise return that entry, which has no icon.
    host.clearRecords();
    host.view.init(true);
    host.view.documentReady();
    EXPECT_EQ(host.view.timeline.waitFor("c1").xml.text("payload/projectIcon"), path);
}

TEST_F(Thumbnail, AMalformedCommentDisturbsNoOtherDownload) {
    constexpr size_t kFiles = 20;
    openSharing();
    host.web.setFault(WebService::kResolve, host::Fault::StallBeforeReply);
    std::vector<std::string> ids;
    // Each comment has a file of its own, named like its id, so the ids that are announced also
    // tell which files were served.
    for (size_t file = 0; file < kFiles; ++file) {
        ids.push_back(std::to_string(file));
        host.engine.publish(commentOn(ids.back(), ids.back()));
    }
    // Claims file 0 while that look-up is still open, and is then turned down for its missing
    // text. Neither the other comment on file 0 nor the other files may suffer.
    show(commentOn("0", "malformed").without("comment"));
    host.web.release();

    std::vector<std::string> served;
    for (const host::Message& announcement : host.view.messages.waitForCount(kFiles, kAnnouncement)) {
        // at throws on an announcement without ids, which ends the test with a failure. For file 0
        // the first id has to be "0", not "malformed".
        served.push_back(idsOf(announcement).at(0));
        EXPECT_EQ(support::readFile(pathOf(announcement)), WebService::thumbnail());
    }
    // Downloads finish in no fixed order, so the ids are compared as a set that still has to be
    // complete.
    EXPECT_THAT(served, testing::UnorderedElementsAreArray(ids));
}

TEST_F(Thumbnail, AVanishedFileIsFetchedAgainEvenAfterARejectedCommentClaimedIt) {
    openSharing();
    show(commentOn("a", "c1"));
    const fs::path folder = downloadFolder();
    // The folder may go only once the file is complete, or the download would still be writing to
    // it.
    host.view.messages.waitFor(kAnnouncement);
    fs::remove_all(folder);

    // An empty time stamp fails the parse as late as it can fail.
    host::Element rejected = host::Notification(commentOn("a", "rejected")).toElement();
    // The notification is edited as an element and delivered raw, since the time stamp is not part
    // of the payload that a Draft can edit.
    std::ranges::find(rejected.children, "timestamp", &host::Element::name)->text.clear();
    host.engine.deliverRaw(host::Element("notifications", {rejected}).toString());
    // Makes sure that the rejected comment has made its claim before c2 asks for the same file.
    host.log.waitFor("FolderCollabNotificationAssetComment : TimeString Generation Failed");
    show(commentOn("a", "c2"));

    const host::Message again = host.view.messages.waitForCount(2, kAnnouncement).back();
    // c1 is named again because its old path is gone; the rejected comment is not named.
    EXPECT_THAT(idsOf(again), ElementsAre("c1", "c2"));
    EXPECT_EQ(support::readFile(pathOf(again)), WebService::thumbnail());
    ASSERT_TRUE(host.log.has("Creating download folder for Asset thumbnail"));
    fs::remove(pathOf(again));
    // Succeeds only on an empty folder and throws otherwise, so a stray second file would fail the
    // test.
    fs::remove(fs::path(pathOf(again)).parent_path());
}

TEST_F(Thumbnail, AFailureIsNotRetriedUntilTheNextSession) {
    openSharing();
    // One file fails in the look-up and the other in the download, so both kinds of failure have
    // to be remembered.
    host.web.setStatus("/resolve?id=EU/unknown", 404);
    host.web.setStatus("/assets/EU/refused", 403);
    host.engine.publish({commentOn("unknown", "c1"), commentOn("refused", "c2")});
    host.log.waitFor("Failed to get asset ID mapping. HTTP request failed : 404");
    EXPECT_THAT(host.log.waitFor("Failed to download asset to path").text, testing::EndsWith("Error : 2"));

    host.engine.publish({commentOn("unknown", "c3"), commentOn("refused", "c4"), commentOn("fine", "c5")});
    EXPECT_THAT(idsOf(host.view.messages.waitFor(kAnnouncement)), ElementsAre("c5"));
    host.container.signOut();
    // One look-up each for unknown, refused and fine: c3 and c4 sent none of their own.
    EXPECT_EQ(host.web.requests.count(WebService::kResolve), 3);

    // The new answer is spelt in lower case and empty, both of which are fine.
    host.web.setReply("/resolve?id=EU/unknown", {.headers = {{"content-location", ""}}});
    // An empty URI puts the rendition directly behind the server, as in /:rendition;size=104, and
    // not under the assets path.
    host.web.setReply("/:rendition", {.body = "picture"});
    // Without this, the old comments could come back with the new session and mix with the one
    // shown below.
    host.engine.clear();
    host.clearRecords();
    host.openPanel();
    show(commentOn("unknown", "c1"));
    EXPECT_EQ(support::readFile(pathOf(host.view.messages.waitFor(kAnnouncement))), "picture");
}

TEST_F(Thumbnail, TheTokenNeverReachesASecondServer) {
    // Records what reaches it and answers every request with a picture.
    const support::RawServer other([](const auto&, auto& connection) { connection.respond(200, "picture"); });
    openSharing();
    // Put straight after the asset server, the @ would turn that server into user information and
    // make this address the host.
    const std::string hostile = "@127.0.0.1:" + std::to_string(other.port()) + "/stolen";
    host.web.setReply("/resolve?id=EU/hostile", {.headers = {{"Content-Location", hostile}}});
    // A look-up that is redirected counts as failed and is not followed. The redirect of the
    // download below is followed, but the token must stay behind.
    host.web.setReply("/resolve?id=EU/moved", {.status = 302, .headers = {{"Location", other.url("/look-up")}}});
    host.web.setReply(WebService::kAssets, {.status = 302, .headers = {{"Location", other.url("/picture")}}});

    host.engine.publish({commentOn("hostile", "c1"), commentOn("moved", "c2"), commentOn("mirrored", "c3")});
    // One failure for hostile and one for moved; waiting for both ensures that their requests
    // would have been seen by now.
    host.log.waitForCount(2, "Failed to map Asset URL to URI");
    EXPECT_THAT(idsOf(host.view.messages.waitFor(kAnnouncement)), ElementsAre("c3"));

    // The redirected picture is the single request: neither /stolen nor /look-up was asked for.
    ASSERT_EQ(other.requestCount(), 1);
    EXPECT_EQ(other.requests()[0].target, "/picture");
    EXPECT_EQ(other.requests()[0].head.find(host::kAccessToken), std::string::npos);
}

// The look-up and the download carry the token, so they go to an asset server only over https.
TEST_F(Thumbnail, TheTokenGoesOnlyToAnHttpsAssetServer) {
    const auto refusal = [](const host::LogLine& line) { return line.level == 40 && line.matches("not https"); };
    openSharing();
    for (const bool secure : {false, true}) {
        SCOPED_TRACE(secure ? "https" : "http");
        const std::string file = secure ? "secure" : "plain";
        host.container.sendUserContext({.assetServerUrl = secure ? host.web.secureUrl() : host.web.url()});
        host.clearRecords();
        host.engine.publish(commentOn(file, file));
        // Waits for either outcome, so a wrong one is reported by the checks below and not as a
        // time-out.
        ASSERT_TRUE(
            support::eventually([&] { return host.log.has(refusal) || host.view.messages.has(kAnnouncement); }));

        EXPECT_EQ(host.log.count(refusal), secure ? 0 : 1);
        EXPECT_EQ(host.view.messages.has(kAnnouncement), secure);
        const std::vector<std::string> looked = {"/resolve?id=EU/secure", "/assets/EU/secure/:rendition;size=104"};
        // The http round comes first and may not send even the look-up, so in the https round the
        // list holds exactly its own two requests.
        EXPECT_EQ(host.web.requests.each(&host::WebRequest::target), secure ? looked : std::vector<std::string>());
        for (const host::WebRequest& request : host.web.requests.all()) {
            EXPECT_TRUE(request.overTls);
            EXPECT_EQ(request.header("Authorization"), std::string("Bearer ") + host::kAccessToken);
        }
    }
}

// Nothing releases the stalls, and the look-up's time-out and the back-off are twice the limit of the wait.
TEST_F(Thumbnail, SignOutAndFinalizeCutLookUpsAndDownloadsShort) {
    const std::function<void()> endings[] = {[&] { host.container.signOut(); }, [&] { host.stop(); }};
    start();
    host.web.setReply("/resolve?id=EU/looking", {.fault = host::Fault::StallBeforeReply});
    // The 503 with Retry-After puts this download into a back-off. Together with the stalled
    // look-up and the half-written file, three jobs are then caught in three different stages.
    host.web.setReply("/assets/EU/waiting", {.status = 503, .headers = {{"Retry-After", "60"}}});
    for (const auto& end : endings) {
        // Both rounds use the same ids and files, so what is left of the first would satisfy the
        // waits of the second too early.
        host.engine.clear();
        host.clearRecords();
        host.web.requests.clear();
        host.openPanel();
        stallADownload();
        host.engine.publish({commentOn("looking", "c2"), commentOn("waiting", "c3")});
        host.web.requests.waitFor("/resolve?id=EU/looking");
        host.web.requests.waitFor("/assets/EU/waiting");

        std::future<void> ended = std::async(std::launch::async, end);
        // Less than the 60 seconds of the Retry-After, so a back-off that is sat out fails here.
        EXPECT_EQ(ended.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        ended.get();
        // The back-off was cut short without a second try.
        EXPECT_EQ(host.web.requests.count("/assets/EU/waiting"), 1);
        // The folder goes once the jobs that might still write there have ended, which the sign-out does not wait for.
        EXPECT_TRUE(support::eventually([&] { return !fs::exists(downloadFolder()); }));
        EXPECT_FALSE(host.view.messages.has(kAnnouncement));
        // A look-up that was cut off by the end of the session is not logged as a failed one.
        EXPECT_FALSE(host.log.has("Failed to get asset ID mapping"));
    }
}

TEST_F(Thumbnail, TheProcessMayExitInMidDownload) {
    // Runs in the child process of EXPECT_EXIT, so the panel and the stalled download belong to
    // that process and std::exit does not end the test run. Exit runs static destructors while the
    // download is still open; a crash there would change the exit code.
    const auto exitInMidDownload = [&] {
        openSharing();
        stallADownload();
        std::exit(0);
    };
    EXPECT_EXIT(exitInMidDownload(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace sharing
