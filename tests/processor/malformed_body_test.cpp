/*
 * Sends each listed message with bodies its handler cannot use and compares the reply with the one
 * in the table. The rows share one running module and one panel, so whatever a bad body leaves
 * behind is carried into the rows after it. When the table is done, the test looks for damage that
 * no reply would show: a nameless analytics event, or a module that can no longer open a panel and
 * show an entry.
 */
#include "processor/processor_test.h"

namespace processor_test {
namespace {

namespace channel = host::channel;

// The replies differ where a handler tells a body that does not parse from one that parses but
// holds nothing: UserContextData answers failure to the first and success to the second, while
// timelineViewAction fails both.
struct Case {
    const char* message;
    const char* toNonXml;
    const char* toEmptyElement;
};

// All messages but the two that answer with data and "getHistoricalNotifications", none of which reads its body.
// Those that end the session come last.
constexpr Case kCases[] = {
    {"Init", "<error/>", kSuccess},
    {"ProcessCommandLine", "<error/>", kSuccess},
    {"ShowView", kSuccess, kSuccess},
    {"OnLoadEnd", kSuccess, kSuccess},
    {"OnUIQuit", "0", "0"},
    {"onDocumentReady", kSuccess, kSuccess},
    {"tidemillLaunched", kSuccess, kSuccess},
    {"tidemillTerminated", kSuccess, kSuccess},
    {"PYX_NETWORK_ERROR", kSuccess, kSuccess},
    {"proxyCredentialsUpdated", kSuccess, kSuccess},
    {"UpdatePanelsVisitedStatus", kSuccess, kSuccess},
    {"guideClickedFromUI", kSuccess, kSuccess},
    {"skipGuideClicked", kSuccess, kSuccess},
    {"ActivityFeedEmptyViewAction", kFailure, kSuccess},
    {"timelineViewOSTrayAction", kFailure, kFailure},
    {"updateRequestViewOSTrayAction", kFailure, kFailure},
    {"timelineViewAction", kFailure, kFailure},
    {"updateRequestViewAction", kFailure, kFailure},
    {"HandleAcceptRejectViaHttp", kFailure, kFailure},
    {"ChangeNotificationState", kFailure, kFailure},
    {"ErrorAcceptReject", kFailure, kFailure},
    {"UpdateAllClicked", kSuccess, kSuccess},
    {"UpdateAllNewAppClicked", kSuccess, kSuccess},
    {"DebugMessageHandler", kSuccess, kSuccess},
    {"ContainerMenuItemClicked", kSuccess, kSuccess},
    {"HandleMessagesFromAppsPanel", kFailure, kFailure},
    {"ShowUpdatesAndRequestsView", kSuccess, kSuccess},
    {"vosk.home.BL.Notifications.ShowUpdatesAndRequestsView", kSuccess, kSuccess},
    {"UserContextData", kFailure, kSuccess},
    {"UpdateCloudList", kFailure, kSuccess},
    {"vosk.serverTimestamp", kFailure, kSuccess},
    {channel::kTimelineSignal, kSuccess, kSuccess},
    {channel::kRequestsSignal, kSuccess, kSuccess},
    {channel::kTimelineData, kFailure, kFailure},
    {channel::kRequestsData, kFailure, kFailure},
    {channel::kTimelinePage, kSuccess, kSuccess},
    {channel::kHistoryPage, kSuccess, kSuccess},
    {channel::kRequestsPage, kFailure, kFailure},
    {"OnRenderProcessTerminated", kSuccess, kSuccess},
    {"PYX_NETWORK_ERROR_RETRY", kSuccess, kSuccess},
    {"SignInComplete", kSuccess, kSuccess},
    {"SigningOut", kSuccess, kSuccess},
    {"SignedOut", kSuccess, kSuccess},
    {"ShuttingDown", kSuccess, kSuccess},
};

using MalformedBody = ProcessorTest;

TEST_F(MalformedBody, GetsTheHandlersOwnReplyAndDoesNoHarm) {
    openPanel();
    for (const Case& row : kCases) {
        SCOPED_TRACE(row.message);
        // An empty body, printf conversions followed by a byte that is never valid UTF-8, and XML
        // cut off inside an element. All three must get the same reply.
        for (const char* body : {"", "%s%s%n \xff", "<notifications><notification><id>1</id><TabId>"}) {
            EXPECT_EQ(host.send(row.message, body), row.toNonXml) << body;
        }
        EXPECT_EQ(host.send(row.message, "<notifications/>"), row.toEmptyElement);
    }
    EXPECT_FALSE(host.analytics.events.has("")) << "an event without a code was sent";

    // The last rows ended the session, so the panel has to be opened again before an entry can
    // show.
    host.openPanel();
    host.engine.publish(entry("e1"));
    host.view.timeline.waitFor("e1");
}

}  // namespace
}  // namespace processor_test
