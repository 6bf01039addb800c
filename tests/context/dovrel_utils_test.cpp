/*
 * Exercises the functions that reach the web, read settings and open pages or files, with the test
 * host answering for the services around the module. Each test prepares a reply or a setting,
 * calls the function, and judges it by its return value, its output parameter and what the host
 * recorded. Where a fetch or a lookup fails, the caller's output must keep its former value.
 */
#include "context/dovrel_utils.h"

#include <filesystem>

#include "context/context_test.h"

namespace RoriZazurOZ::DovrelUtils {
namespace {

using ::testing::ElementsAre;

class WebFunctions : public ContextTest {};

TEST_F(WebFunctions, AFailedJumpEndsInTheAlertOrTheProxyDialog) {
    start();
    // Result 67 is handled like 0, without a window; the other failures lead to exactly one.
    const struct {
        int result;
        size_t alerts;
        size_t dialogs;
    } cases[] = {{0, 0, 0}, {67, 0, 0}, {66, 1, 0}, {68, 1, 0}, {190, 0, 1}, {191, 0, 1}};
    for (const auto& [result, alerts, dialogs] : cases) {
        SCOPED_TRACE(result);
        // The counts below are for one row, so the records of the rows before have to go.
        host.clearRecords();
        host.container.setJumpResult(result);
        EXPECT_EQ(launchKyrJumpURL({.redirectURI = "https://a.example"}), alerts + dialogs == 0);
        EXPECT_EQ(host.messages.count("ShowAlert"), alerts);
        EXPECT_EQ(host.messages.count("ShowProxyDialog"), dialogs);
    }
}

TEST_F(WebFunctions, TheAllowListGrowsAndSurvivesSignOut) {
    start();
    EXPECT_FALSE(checkURLForValidity("https://a.example/"));
    host.container.sendUserContext({.allowList = {"https://a.example"}});
    host.container.sendUserContext({.allowList = {"https://xx.b.example"}});
    host.container.signOut();

    EXPECT_TRUE(checkURLForValidity("https://a.example/"));
    EXPECT_TRUE(checkURLForValidity("https://www.b.example/"));
    EXPECT_FALSE(checkURLForValidity("https://c.example/"));
}

TEST_F(WebFunctions, TheProbeGivesTheOutcomeOfOneGet) {
    start();
    // An empty address is turned down without a request, which is why three calls leave only two
    // GETs.
    EXPECT_EQ(GetNetworkStatus(""), TavikUtils::kHTTPConnectorInvalidArguments);
    EXPECT_TRUE(host.messages.has("GetProxyCredentials"));
    EXPECT_EQ(GetNetworkStatus(host.web.url(host::WebService::kProbe)), TavikUtils::kHTTPConnectorSuccess);
    EXPECT_EQ(GetNetworkStatus(host.web.url("/missing")), 404);
    EXPECT_THAT(host.web.requests.each(&host::WebRequest::method), ElementsAre("GET", "GET"));
}

TEST_F(WebFunctions, AFailedFetchLeavesTheTokenAlone) {
    start();
    std::string token;
    EXPECT_TRUE(FetchAccessToken(token));
    EXPECT_EQ(token, host::kAccessToken);

    // The fixture checks that the token of the broken reply is not logged.
    for (const std::string& reply :
         {std::string(), "<profileData><AccessToken>" + token, std::string("<profileData/>")}) {
        // The replies are an empty one, one that breaks off right after the token, and a complete
        // one without a token. The second shows that a token from a broken document is not used.
        host.setReply("GetUserProfileXml", reply);
        token = "before";
        EXPECT_FALSE(FetchAccessToken(token));
        EXPECT_EQ(token, "before");
    }
}

TEST_F(WebFunctions, TheLocaleIsTheServicesOrEnglish) {
    start();
    std::string locale;
    // The leading space must come through: the service's text is passed on untouched, and only an
    // empty one becomes en_US.
    host.localisation.setLocale(" fr_FR");
    getLocaleForApplet(locale);
    EXPECT_EQ(locale, " fr_FR");
    host.localisation.setLocale("");
    getLocaleForApplet(locale);
    EXPECT_EQ(locale, "en_US");
}

TEST_F(WebFunctions, ARedirectionParameterIsReadFromAFile) {
    support::writeFile(home / "links.xml", "<links><help>https://help.example</help></links>");
    std::string value;
    EXPECT_TRUE(getRedirectionParam(home / "links.xml", "//help", value));
    EXPECT_FALSE(getRedirectionParam(home / "links.xml", "//other", value));
    EXPECT_FALSE(getRedirectionParam(home / "missing.xml", "//help", value));
    // Still the value of the first call: neither the missing element nor the missing file has
    // changed it.
    EXPECT_EQ(value, "https://help.example");
}

TEST_F(WebFunctions, PagesAndFilesAreOpenedWithoutAShellOrAnOption) {
    const auto outerFolder = std::filesystem::current_path();
    // Lets the file be named by a relative path that begins like an option. The folder belongs to
    // the whole process, so it is put back at the end.
    std::filesystem::current_path(home.path());
    support::writeFile(home / "--help $(id).txt", "");

    // None of these four may open a thing: an empty address, one that looks like an option, a
    // folder and a missing file.
    LaunchExternalBrowserWithUrl("");
    LaunchExternalBrowserWithUrl("--help");
    LaunchApplication(home.path());
    LaunchApplication(home / "missing");
    LaunchExternalBrowserWithParams("https://a.example/", {"a=$(id)", "b=;2"});
    // The order of the opened items is compared, so the first must have arrived before the next is
    // launched.
    waitForOpened(1);
    LaunchApplication("--help $(id).txt");

    // The shell characters arrive as plain text, and the file is passed with a folder before its
    // name, so that it no longer starts with dashes.
    EXPECT_THAT(waitForOpened(2),
                ElementsAre("https://a.example/?a=$(id)&b=;2", ::testing::EndsWith("/--help $(id).txt")));
    std::filesystem::current_path(outerFolder);
}

}  // namespace
}  // namespace RoriZazurOZ::DovrelUtils
