#include "download/asset_downloader.h"

#include <filesystem>
#include <future>

#include "context/context_test.h"
#include "download/http_communicator_input_params.h"
#include "support/eventually.h"
#include "support/raw_server.h"
#include "support/scoped_env.h"

namespace RoriZazurOZ {
namespace {

namespace fs = std::filesystem;
using enum Asset_Downloader::ErrorInfo;
using host::WebService;
using ::testing::HasSubstr;

class DownloadFrontEnd : public ContextTest {
protected:
    void SetUp() override { start(); }

    AssetDownloader downloaderOf(const std::string& url, const std::string& name = "file") const {
        return {url, folder.path(), name};
    }

    // Since nothing resumes, nothing is kept.
    Asset_Downloader::ErrorInfo failureOf(AssetDownloader downloader) const {
        EXPECT_FALSE(downloader.downloadAsset());
        EXPECT_TRUE(fs::is_empty(folder.path())) << testing::PrintToString(namesInFolder());
        return downloader.getErrorInfo();
    }

    std::vector<std::string> namesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            names.push_back(entry.path().filename());
        }
        return names;
    }

    support::TempDir folder;
};

// Repeated, since a download that was taken for finished too early would be so only now and then.
TEST_F(DownloadFrontEnd, SuccessMeansTheWholeFileAndTheLibraryStaysOpenUntilAReset) {
    constexpr size_t kDownloads = 20;
    for (size_t i = 0; i < kDownloads; ++i) {
        ASSERT_TRUE(downloaderOf(host.web.url("/assets/a"), std::to_string(i)).downloadAsset());
        ASSERT_EQ(support::readFile(folder / std::to_string(i)), WebService::thumbnail());
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), kDownloads);

    const std::vector<host::WebRequest> requests = host.web.requests.all();
    ASSERT_EQ(requests.size(), kDownloads);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].header("Range"), "");
    EXPECT_THAT(requests[0].header("Accept"), testing::StartsWith("image/png, "));
    EXPECT_NE(requests[0].header("X-Request-Id"), requests[1].header("X-Request-Id"));

    context().resetGlobalContext(true);
    context().retiredThreads().joinAll();
    EXPECT_TRUE(downloaderOf(host.web.url("/assets/a")).downloadAsset());
    const std::string log = support::readFile(home / "Library/Logs/Zephyra/BREM/VeltoDownload/DLM.log");
    const size_t closed = log.find("**End**");
    const size_t reopened = log.find("start of Download", log.find("start of Download") + 1);
    EXPECT_NE(reopened, std::string::npos);
    EXPECT_LT(closed, reopened);
    EXPECT_THAT(log, testing::Not(HasSubstr(host::kAccessToken)));
}

TEST_F(DownloadFrontEnd, EachFailureHasItsCategory) {
    const std::pair<int, Asset_Downloader::ErrorInfo> statuses[] = {
        {400, DOWNLOAD_FAILED}, {401, DOWNLOAD_FAILED}, {403, DOWNLOAD_FAILED},
        {404, DOWNLOAD_FAILED}, {500, NETWORK_ERROR},
    };
    for (const auto& [status, category] : statuses) {
        host.web.setStatus("/file", status);
        EXPECT_EQ(failureOf(downloaderOf(host.web.url("/file"))), category) << status;
    }
    const support::ClosedPort refusing;
    EXPECT_EQ(failureOf(downloaderOf(refusing.url("/file"))), NETWORK_ERROR);

    host.web.requests.clear();
    host.container.withholdToken();
    EXPECT_EQ(failureOf(downloaderOf(host.web.url("/assets/a"))), REQUEST_FAILED);
    EXPECT_EQ(host.web.requests.count(), 0);
}

TEST_F(DownloadFrontEnd, AProxyLetsOnlyTheRightCredentialsPass) {
    const support::RawServer proxy([](const support::RawRequest& request, support::RawConnection& connection) {
        if (request.header("Proxy-Authorization") == "Basic YWRhOnJpZ2h0") {  // ada:right
            connection.respond(200, "picture");
        } else {
            connection.respond(407, "", {{"Proxy-Authenticate", "Basic realm=\"office\""}});
        }
    });
    const support::ScopedEnv setting("http_proxy", proxy.url());
    AssetDownloader downloader = downloaderOf("http://assets.example/a");

    EXPECT_EQ(failureOf(downloader), PROXY_AUTH_REQUIRED);
    downloader.setProxyCredentials("ada", "wrong");
    EXPECT_EQ(failureOf(downloader), PROXY_AUTH_REQUIRED);
    downloader.setProxyCredentials("ada", "right");
    EXPECT_TRUE(downloader.downloadAsset());
    EXPECT_EQ(support::readFile(folder / "file"), "picture");
}

TEST_F(DownloadFrontEnd, AStoppedDownloadFailsAndLeavesNoFile) {
    host.web.setFault(WebService::kAssets, host::Fault::StallInBody);
    auto succeeded =
        std::async(std::launch::async, [&] { return downloaderOf(host.web.url("/assets/a")).downloadAsset(); });
    host.web.requests.waitFor();
    EXPECT_TRUE(support::eventually([&] { return !fs::is_empty(folder.path()); }));

    context().setCanContinueThread(false);
    EXPECT_FALSE(succeeded.get());
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(DownloadFrontEnd, ARequestKeepsWhatItsCallerPutIn) {
    HttpCommmunicatorInputParams request;
    request.headers = {{"Accept", "text/plain"}, {"x-api-key", "mine"}};
    ASSERT_TRUE(createGetRequest(request, "http://assets.example/a"));
    EXPECT_EQ(request.headers["Accept"], "text/plain");
    EXPECT_EQ(request.headers["x-api-key"], "mine");

    const std::byte* data = nullptr;
    request.setResponseData(std::make_unique<std::byte[]>(3), 3);
    request.setResponseData(nullptr, 5);
    EXPECT_EQ(request.getResponseData(data), 3);
    EXPECT_NE(data, nullptr);
    request.clearResponseData();
    EXPECT_EQ(request.getResponseData(data), 0);
}

}  // namespace
}  // namespace RoriZazurOZ
