// What goes over the wire: URLs, headers, cookies and proxy credentials.
#include <cstring>
#include <filesystem>

#include <gmock/gmock.h>

#include "download/engine/download_fixture.h"
#include "download/engine/request_url.h"
#include "support/scoped_env.h"

namespace brakk::test {
namespace {

using enum DownloadState;

TEST(RequestUrl, IsRebuiltFromTheClientsUrl) {
    const struct {
        const char* given;
        const char* requested;
        const char* fileName;
    } rows[] = {
        {"https://host/files/a.bin", "https://host/files/a.bin", "a.bin"},
        {"HTTPS://host/a", "https://host/a", "a"},
        {"host:8080/a", "http://host:8080/a", "a"},
        {"http://host:80/a", "http://host/a", "a"},
        {"https://host:80/a", "https://host:80/a", "a"},
        {"http://[::1]/a", "http://[::1]/a", "a"},
        {"http://[::1]:81/a", "http://[::1]:81/a", "a"},
        {"http://host/a b/%41%20\xC3\xA9", "http://host/a%20b/A%20%C3%A9", "%41%20\xC3\xA9"},
        {"http://host/a%2Fb?x=%26&y=%2541&z=5%", "http://host/a%2Fb?x=%26&y=%2541&z=5%25", "a%2Fb?x=%26&y=%2541&z=5%"},
        {"http://host/\r\nX: y/a", "http://host/%0D%0AX:%20y/a", "a"},
    };
    for (const auto& row : rows) {
        EnginePreferences preferences;
        ASSERT_TRUE(preferences.initFromParams({.serverFullPath = row.given})) << row.given;
        EXPECT_EQ(requestUrl(preferences), row.requested);
        EXPECT_EQ(preferences.targetFileName, row.fileName);
    }
}

TEST(RequestUrl, WithoutAUsableSchemeOrFileNameIsRefused) {
    for (const char* url :
         {"", "http://host", "http://host/a/", "http://host/a/.", "http://host/..", "ftps://host/a"}) {
        FileDownloader downloader;
        EXPECT_EQ(downloader.init({.serverFullPath = url}), DLE_FAILED) << url;
        ErrorStruct error;
        downloader.getError(error);
        EXPECT_EQ(error.errorCode, kErrorInvalidRequest);
    }
    EXPECT_EQ(FileDownloader().init({.serverFullPath = "http://host/..", .targetFileName = "a"}), DLE_OK);
}

TEST(Preferences, AreClampedAndMergedWithEarlierOnes) {
    EnginePreferences preferences;
    preferences.applyPreference({.segmentSize = 0xFFFF, .threadCount = 16});
    EXPECT_EQ(preferences.client.segmentSize, 0x10000U);
    EXPECT_EQ(preferences.client.threadCount, 12U);

    preferences.applyPreference({.proxyUserName = "ann", .threadCount = 15, .customHeaders = {{"A", "1"}, {"B", "2"}}});
    preferences.applyPreference({.segmentSize = 0x500000, .customHeaders = {{"B", "3"}}});
    EXPECT_EQ(preferences.client.segmentSize, 0x400000U);
    EXPECT_EQ(preferences.client.threadCount, 15U);
    EXPECT_EQ(preferences.client.proxyUserName, "ann");
    EXPECT_THAT(preferences.getHeaderArray(),
                testing::ElementsAre(testing::FieldsAre("A", "1"), testing::FieldsAre("B", "3")));

    preferences.applyPreference({.customHeaders = {{"C", "4"}}, .replaceCustomHeaders = true});
    EXPECT_THAT(preferences.getHeaderArray(), testing::ElementsAre(testing::FieldsAre("C", "4")));
}

// With the meta file's extension, a name must still fit in a folder, and two downloads must not share a temp file.
TEST(Preferences, TempNamesFitAndBelongToTheirDownload) {
    const std::string kept(219, 'n');
    EXPECT_EQ(tempNameFor(std::string(236, 'n')), std::string(236, 'n') + ".zoltdownload");
    for (const std::string& name : {std::string(237, 'n'), std::string(255, 'n'), kept + "a" + std::string(35, 'n')}) {
        const std::string temp = tempNameFor(name);
        EXPECT_LE(temp.size() + std::strlen(".zoltd"), 255U) << name;
        EXPECT_EQ(temp, tempNameFor(name));
        EXPECT_EQ(temp.substr(0, 219), name.substr(0, 219));
        EXPECT_THAT(temp, testing::EndsWith(".zoltdownload"));
    }
    EXPECT_NE(tempNameFor(kept + "a" + std::string(35, 'n')), tempNameFor(kept + "b" + std::string(35, 'n')));
    EXPECT_EQ(tempNameFor(std::string(218, 'n') + "\xc3\xa9" + std::string(30, 'n')).substr(0, 219),
              std::string(218, 'n') + "~");
}

TEST_F(DownloadTest, SendsSafeHeadersAndCookiesAndAsksForNoEncoding) {
    const FileServer server(noise(100), [](Exchange& exchange) {
        exchange.headers["Set-Cookie"] = "visit=1";
        exchange.headers["Content-Encoding"] = "Identity";
    });
    DLEParams params = paramsFor(server.url());
    params.preference.userName = "never";
    params.preference.password = "sent";
    params.preference.customHeaders = {
        {"X-Good", "yes"}, {"X-Bad", "a\r\nX-Injected: 1"}, {"X-Bad\nName", "1"}, {"accept-encoding", "gzip"}};

    ASSERT_EQ(download(params).state, COMPLETED);

    EXPECT_TRUE(holdsOnly(server.content()));
    const support::RawRequest fetch = server.requests().back();
    EXPECT_EQ(fetch.header("User-Agent"), "Zephyra");
    EXPECT_EQ(fetch.header("X-Good"), "yes");
    EXPECT_EQ(fetch.header("Cookie"), "visit=1");
    EXPECT_EQ(fetch.header("Accept-Encoding"), "identity");
    EXPECT_THAT(fetch.head, testing::Not(testing::ContainsRegex("X-Bad|X-Injected|Referer|Authorization")));
}

TEST_F(DownloadTest, AuthorizationDoesNotFollowARedirectToAnotherOrigin) {
    const FileServer storage(noise(3 * kSegment));
    const support::RawServer front([&](const auto&, auto& connection) {
        connection.respond(302, "", {{"Location", storage.url()}});
    });
    DLEParams params = paramsFor(front.url("/a.bin"));
    params.preference.customHeaders = {{"Authorization", "Bearer secret"}};

    ASSERT_EQ(download(params).state, COMPLETED);

    EXPECT_TRUE(holdsOnly(storage.content()));
    EXPECT_EQ(front.requests().back().header("Authorization"), "Bearer secret");
    for (const auto& request : storage.requests()) {
        EXPECT_EQ(request.header("Authorization"), std::nullopt);
    }
}

TEST_F(DownloadTest, SegmentsReuseTheirConnection) {
    const std::string content = noise(8 * kSegment);
    std::set<std::thread::id> connections;  // the server has a thread for each
    std::mutex mutex;
    const support::RawServer server([&](const support::RawRequest& request, support::RawConnection& connection) {
        connection.keepAlive();
        if (const auto range = rangeOf(request)) {
            if (range->size == kSegment) {
                const std::scoped_lock lock(mutex);
                connections.insert(std::this_thread::get_id());
            }
            connection.respond(206, content.substr(range->start, range->size),
                               {{"Content-Range", "bytes " + request.header("Range")->substr(6) + "/*"}});
        } else {
            connection.write(support::rawHead(200, {{"Content-Length", std::to_string(content.size())}}));
        }
    });
    DLEParams params = paramsFor(server.url("/a.bin"));
    params.preference.threadCount = 1;

    ASSERT_EQ(download(params).state, COMPLETED);

    EXPECT_TRUE(holdsOnly(content));
    const std::scoped_lock lock(mutex);
    EXPECT_EQ(connections.size(), 1U);
}

class BehindAProxy : public DownloadTest {
protected:
    Outcome downloadAs(const char* password, const char* url) {
        DLEParams params = paramsFor(url);
        params.preference = {.proxyUserName = "ann", .proxyPassword = password, .singleStream = true};
        return download(params);
    }

    const FileServer m_proxy{noise(1000), [](Exchange& exchange) {
                                 if (exchange.request.header("Proxy-Authorization") != "Basic YW5uOnJpZ2h0") {
                                     exchange.answerWith(407, "who are you?");
                                     exchange.headers["Proxy-Authenticate"] = "Basic realm=\"office\"";
                                 }
                             }};
    const support::ScopedEnv m_httpProxy{"http_proxy", m_proxy.origin()};
    const support::ScopedEnv m_httpsProxy{"https_proxy", m_proxy.origin()};
};

TEST_F(BehindAProxy, RightCredentialsCostOneMoreRequest) {
    EXPECT_EQ(downloadAs("right", "http://files.example/a.bin").state, COMPLETED);
    EXPECT_TRUE(holdsOnly(m_proxy.content()));
    EXPECT_EQ(m_proxy.requests().size(), 2U);
}

TEST_F(BehindAProxy, WrongCredentialsAreOfferedTwiceOnly) {
    for (const char* url : {"http://files.example/a.bin", "HTTPS://files.example/a.bin"}) {
        const std::size_t before = m_proxy.requests().size();
        const Outcome outcome = downloadAs("wrong", url);
        EXPECT_EQ(outcome.state, PAUSED) << url;
        EXPECT_EQ(outcome.error.errorCode, kErrorProxyAuth) << url;
        EXPECT_EQ(m_proxy.requests().size() - before, 3U) << url;
    }
    EXPECT_THAT(m_proxy.requests().back().head, testing::StartsWith("CONNECT files.example:443 "));
}

TEST_F(BehindAProxy, ThatIsDownOrRefusesTheTunnelTheServerIsUnreachable) {
    const support::ClosedPort down;
    const support::RawServer refusing([](const auto&, auto& connection) { connection.respond(403); });
    const support::ScopedEnv http("http_proxy", down.url());
    const support::ScopedEnv https("https_proxy", refusing.url());
    for (const char* url : {"http://files.example/a.bin", "https://files.example/a.bin"}) {
        const ErrorStruct error = downloadAs("right", url).error;
        EXPECT_EQ(error.errorCode, kErrorServerUnreachable) << url;
        EXPECT_EQ(error.statusCode, -2094) << url;
    }
}

TEST_F(DownloadTest, ReplacedProxiesServeUntilTheSystemsChange) {
    const FileServer replacement(noise(100, 2));
    const FileServer system(noise(100, 3));
    FileDownloadManager manager;
    manager.data().session().getProxyManager().setGProxyDict({.http = replacement.origin()});
    ASSERT_TRUE(begin(manager, paramsFor("http://files.example/a.bin")));
    ASSERT_EQ(awaitEnd(manager), COMPLETED);
    EXPECT_TRUE(holdsOnly(replacement.content()));
    std::filesystem::remove(inFolder(kFinalName));

    const support::ScopedEnv change("http_proxy", system.origin());
    ASSERT_EQ(manager.start(), DLE_OK);

    EXPECT_EQ(awaitEnd(manager), COMPLETED);
    EXPECT_TRUE(holdsOnly(system.content()));
}

}  // namespace
}  // namespace brakk::test
