/*
 * Sends real HTTP requests to the local web service, first from a plain client and then through a
 * View. Faults set on a path make the service cut or stall its replies, and its record of requests
 * lets a test wait for one to arrive or look at what was sent. The View's test also reads the
 * link, where the outcome of each request is reported.
 */
#include "host/web_service.h"

#include <future>

#include <gtest/gtest.h>
#include <httplib.h>

#include "host/view.h"

namespace host {
namespace {

TEST(WebService, ResolvesAnAssetAndServesRangesOfItsThumbnail) {
    WebService web;
    httplib::Client client(web.url());
    const std::string location = client.Head("/resolve?id=US/7")->get_header_value("Content-Location");
    EXPECT_EQ(location, "/assets/US/7");

    const std::string path = location + "/:rendition;size=104";
    const std::string& image = WebService::thumbnail();
    EXPECT_EQ(client.Head(path)->get_header_value("Content-Length"), "10831");
    EXPECT_EQ(client.Get(path)->body, image);
    // The end lies past the last byte and is clipped: bytes 10000 to 10830 are the last 831 of
    // 10831.
    const auto tail = client.Get(path, {{"Range", "bytes=10000-99999"}});
    EXPECT_EQ(tail->status, 206);
    EXPECT_EQ(tail->get_header_value("Content-Range"), "bytes 10000-10830/10831");
    EXPECT_EQ(tail->body, image.substr(10000));
    // Offset 10831 is one past the last byte, so no part of the range can be served.
    EXPECT_EQ(client.Get(path, {{"Range", "bytes=10831-"}})->status, 416);
    EXPECT_EQ(client.Get("/elsewhere")->status, 404);

    // The fault also covers paths below the one given, here the rendition, but not the neighbour
    // US/8.
    web.setFault("/assets/US/7", Fault::CutInBody);
    EXPECT_FALSE(client.Get(path));
    EXPECT_TRUE(client.Get("/assets/US/8"));
}

TEST(WebService, AStalledReplyWaitsForTheRelease) {
    for (const Fault fault : {Fault::StallBeforeReply, Fault::StallInBody}) {
        WebService web;
        web.setFault(WebService::kAssets, fault);
        auto status = std::async([&] { return requestOnLoopback(web.url("/assets/1"), {.method = "GET"}); });
        // Once the request has arrived, the timeout below means a stalled reply and not a request
        // still to be sent.
        web.requests.waitFor("/assets/1");
        // A stalled reply must not keep the service from answering others.
        EXPECT_EQ(requestOnLoopback(web.url(WebService::kProbe), {.method = "GET"}), 200);
        EXPECT_EQ(status.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

        // Has to come before the future is read or destroyed, as both wait for the request to end.
        web.release();
        EXPECT_EQ(status.get(), 200);
    }
}

TEST(View, RunsAHandedOverRequestAndReportsItsOutcome) {
    ModuleLink link;
    link.connect([](const MessageStruct*, FreeBufferFn*) { return "Success"; });
    View view(link);
    WebService web;
    // Returns the HTTP status. The empty `<header/>` in the body must be passed over without
    // spoiling the one after it.
    const auto run = [&](const std::string& url) {
        return view.runHttpUrl({.body = "<htmlData><requests><request><notificationID>n1</notificationID><url>" + url +
                                        "</url><type>PUT</type><bodyString>{}</bodyString><headers><header/><header>"
                                        "<name>X-Key</name><val>k</val></header></headers></request></requests>"
                                        "</htmlData>"});
    };

    EXPECT_EQ(run(web.url("/accept?id=1")), 200);
    const WebRequest request = web.requests.last("/accept?id=1");
    EXPECT_EQ(request.method + ' ' + request.header("x-key") + ' ' + request.body, "PUT k {}");
    EXPECT_EQ(link.sent.last("ChangeNotificationState").text("state"), "COMPLETE");

    EXPECT_EQ(run(web.url("/gone")), 404);
    EXPECT_EQ(link.sent.last("ErrorAcceptReject").text("state"), "EXPIRED");
    // An address outside the local service gives 0, which is no HTTP status, and the state goes to
    // NEW, not EXPIRED as after the 404.
    EXPECT_EQ(run("https://sharing.example/accept"), 0);
    EXPECT_EQ(link.sent.last("ErrorAcceptReject").text("state"), "NEW");
}

}  // namespace
}  // namespace host
