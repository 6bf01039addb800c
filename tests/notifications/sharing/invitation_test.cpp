/*
 * Drives invitations to shared folders and libraries from the engine through the module to the
 * view, the toasts, the dock badge and the web service, which the host member plays. A test opens
 * the panel, publishes drafts, clicks an answer and compares what the recorders hold. Two roads
 * run through the tests: for a public type the module probes the network and hands the view a
 * request to send, for an enterprise type it sends the answer itself and reports the outcome.
 * Recorders accumulate, so the tests count, clear or take what they have already seen.
 */
#include <chrono>
#include <functional>
#include <future>
#include <ostream>
#include <string>

#include "notifications/sharing/sharing_test.h"
#include "support/samples.h"

namespace sharing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SharingInvitation : public SharingTest {
protected:
    // "CODE ACTION FEED-TYPE COLLAB-TYPE" for each event about a request since the last call, once there are at least
    // `wanted`.
    std::vector<std::string> takeEvents(size_t wanted = 0) {
        // The wait counts the events that pass the filter, but the clear below drops the others as
        // well. With the default of 0 there is nothing to wait for, so a check for no events has
        // to come after something that shows the module is done.
        std::vector<std::string> events;
        const auto aboutRequest = [](const host::Event& event) {
            return event.param("VOSK_NotificationType") == "RequestForAction";
        };
        for (const host::Event& event : host.analytics.events.waitForCount(wanted, aboutRequest)) {
            events.push_back(event.code + ' ' + event.param("VOSK_ActionOnRequests") + ' ' +
                             event.param("VOSK_newsFeed_type") + ' ' + event.param("VOSK_CollabType"));
        }
        host.analytics.events.clear();
        return events;
    }

    // Has the module count afresh, and waits for the header that shows `text` as seen.
    void expectHeaderText(const std::string& text) {
        host.view.showRequests(false);
        host.view.headers.waitForLast(host::Header{text, true});
    }
};

// Follows the count from 2 down to 0. Both invitations arrive in one publish, and one toast speaks
// for the two; accepting i1 leaves a badge of 1, and rejecting i2 leaves the empty badge.
TEST_F(SharingInvitation, TwoAreCountedAndShareAToastUntilBothAreAnswered) {
    openSharing();
    host.engine.publish({draft("i1", kFolder, kInvite), draft("i2", kFolder, kInvite)});
    host.settle();

    EXPECT_EQ(host.view.messages.waitForCount(2, "UpdateNotification").size(), 2);
    host.view.headers.waitForLast("2 Invites");
    host.dock.badges.waitForLast(host::Badge{true, 2});
    const host::Xml markup = host.view.requests.waitFor("i1").xml;
    // ElementsAre compares the order too, so a new, missing or moved child element fails here.
    EXPECT_THAT(markup.childNames(), ElementsAre("id", "type", "subtype", "timestamp", "sourceId", "handleViaAJAX",
                                                 "screen", "avatarIcon", "msgHTML", "payload", "timeString", "state"));
    EXPECT_EQ(markup.text("avatarIcon"), "https://people.example/ada.png");
    EXPECT_THAT(markup.texts("payload/*"), ElementsAre("Accept", "Reject"));

    ASSERT_EQ(host.tray.toasts.waitForCount(1).size(), 1);
    const host::Toast toast = host.tray.toasts.last();
    EXPECT_EQ(toast.title, "Collaboration Invitations");
    EXPECT_EQ(toast.message, "You have 2 shared folder invites.");
    EXPECT_EQ(host.tray.click(toast), "Success");
    host.view.messages.waitFor("MSG_WILL_SHOW_UR");

    host.view.accept("i1");
    // The test plays the view's part and runs the request that the module handed over.
    EXPECT_EQ(host.view.runHttpUrl(host.view.messages.waitFor("runHttpUrl")), 200);
    host.dock.badges.waitForLast(host::Badge{true, 1});
    host.view.reject("i2");
    // The message for i1 is still recorded, so the one for i2 is the second, at the back.
    EXPECT_EQ(host.view.runHttpUrl(host.view.messages.waitForCount(2, "runHttpUrl").back()), 200);
    host.dock.badges.waitForLast(host::Badge{});
    // The draft gives accept a POST and reject a PUT, so a mix-up of the two requests would show
    // in the method.
    EXPECT_EQ(host.web.requests.last("/accept").method, "POST");
    EXPECT_EQ(host.web.requests.last("/reject").method, "PUT");

    // One public and one enterprise library: they still share a toast, since the grouping goes by
    // what is shared and not by the namespace.
    host.engine.publish({draft("i3", kLibrary, kInvite), draft("i4", kEnterpriseLibrary, kInvite)});
    EXPECT_EQ(host.tray.toasts.waitFor("You have 2 shared library invites.").title, "Library Invitations");
}

TEST_F(SharingInvitation, RoleAndCloudChooseTheTextAndTheNamespaceChoosesTheRoad) {
    const struct {
        std::string type;
        // Empty for no cloud. An id that openSharing did not announce, such as unknown, still adds
        // " on ", with an empty name after it.
        const char* cloud;
        // Matched by exact spelling: viewer and editor choose their own text, while an empty role,
        // owner and Viewer with a capital all get the neutral one.
        const char* role;
        std::string invitedTo;
        std::string ending;
    } cases[] = {
        {kFolder, "", "", "the shared folder", ""},
        {kFolder, "", "viewer", "view the folder", ""},
        {kEnterpriseFolder, "", "editor", "collaborate on the folder", ""},
        {kFolder, kCloud, "", "the shared folder", " on Acme"},
        {kEnterpriseFolder, kCloud, "viewer", "view the folder", " on Acme"},
        {kEnterpriseFolder, "unknown", "editor", "collaborate on the folder", " on "},
        {kFolder, "", "owner", "the shared folder", ""},
        {kLibrary, "", "", "the shared library", ""},
        {kEnterpriseLibrary, "", "viewer", "use the Library", ""},
        {kLibrary, "", "editor", "collaborate on the Library", ""},
        {kEnterpriseLibrary, kCloud, "Viewer", "the shared library", " on Acme"},
        {kLibrary, kCloud, "viewer", "use the Library", " on Acme"},
        {kEnterpriseLibrary, kCloud, "editor", "collaborate on the Library", " on Acme"},
    };
    openSharing();
    for (const auto& row : cases) {
        // The three parts together differ from row to row, so waitFor(id) below cannot pick up the
        // item of an earlier row.
        const std::string id = row.type + '/' + row.cloud + '/' + row.role;
        SCOPED_TRACE(id);
        // Taken before the invitation is shown, so that waiting for one more toast yields this
        // row's own.
        const size_t toasts = host.tray.toasts.count();
        show(draft(id, row.type, kInvite).inCloud(row.cloud).with(".recipient.role", row.role));

        const bool isFolder = row.type == kFolder || row.type == kEnterpriseFolder;
        const host::ViewItem item = host.view.requests.waitFor(id);
        // The view gets markup, with a link around the inviter and quotes around the item; the
        // toast further down says the same in plain text without the quotes.
        EXPECT_EQ(item.html,
                  "<a id=\"3\">Ada Byron</a> has invited you to " + row.invitedTo + " \"Plans\"" + row.ending);
        // The view sees the public type for either namespace, and handleViaAJAX carries the
        // difference. A kEnterpriseFolder row arrives as kFolder, which differs from row.type, so
        // the flag must be false and the module answers.
        EXPECT_EQ(item.type, isFolder ? kFolder : kLibrary);
        EXPECT_EQ(item.xml.text("handleViaAJAX"), item.type == row.type ? "true" : "false");
        const host::Toast toast = host.tray.toasts.waitForCount(toasts + 1).back();
        EXPECT_EQ(toast.message, "Ada Byron has invited you to " + row.invitedTo + " Plans" + row.ending);
        EXPECT_EQ(toast.title, isFolder ? "Collaboration Invitation" : "Library Invitation");
    }
}

TEST_F(SharingInvitation, ASecondDocumentKeepsTheNamesThatItLacksEscapedOnce) {
    openSharing();
    show(draft("i1", kFolder, kInvite).with(".user.firstName", "A&a").with(".folder.name", "R&D"));
    // Same id, but neither user nor folder, so the names have to come from the first document
    // while the role is new. Escaping a name that was stored escaped would turn A&amp;a into
    // A&amp;amp;a. The toast has to show the plain A&a.
    show(draft("i1", kFolder, kInvite).without("user").without("folder").with(".recipient.role", "viewer"));

    EXPECT_EQ(host.view.requests.waitForCount(2, "i1").back().html,
              "<a id=\"3\">A&amp;a Byron</a> has invited you to view the folder \"R&amp;D\"");
    EXPECT_EQ(host.tray.toasts.waitForCount(2).back().message, "A&a Byron has invited you to view the folder R&D");
    // Two documents with one id count as one invitation.
    host.view.headers.waitForLast("1 Invite");
}

// The fixture fails the test if the token reaches the log.
TEST_F(SharingInvitation, TheViewGetsTheRequestWithTheTokenOnlyWhileTheNetworkIsUp) {
    openSharing();
    show(draft("i1", kLibrary, kInvite));

    host.web.setStatus(host::WebService::kProbe, 503);
    // Success says that the click was taken, not that the answer went out: the probe fails after
    // it.
    EXPECT_EQ(host.view.reject("i1"), "Success");
    // The module probes on a thread of its own, and then gives the invitation back to the view in place of a request.
    host.view.requests.waitForCount(2, "i1");
    EXPECT_FALSE(host.view.messages.has("runHttpUrl"));
    // One entry for the first showing and one for the return; NEW in the second means that the
    // invitation can be answered again.
    EXPECT_THAT(host.view.requests.each(&host::ViewItem::state), ElementsAre("NEW", "NEW"));
    expectHeaderText("1 Invite");

    host.web.setStatus(host::WebService::kProbe, 200);
    EXPECT_EQ(host.view.accept("i1"), "Success");
    // The path picks the elements without children, which lists the whole request in document
    // order: id, URL, method, body, header name and header value. The body is the payload's string
    // written as JSON, hence the quotes and the line break, and the token has taken the place of
    // the draft's "placeholder".
    EXPECT_THAT(host.view.messages.waitFor("runHttpUrl").texts("requests/request//*[not(*)]"),
                ElementsAre("i1", host.web.secureUrl("/accept"), "POST", "\"from the payload\"\n", "Authorization",
                            std::string("Bearer ") + host::kAccessToken));
    expectHeaderText("");

    // The rejection is reported as an event although its probe failed and no request followed.
    EXPECT_THAT(takeEvents(2),
                ElementsAre("VOSK_UC_REJECT_REQUEST Ignore DesignLibraryInvite DesignLibrary_ReqOrInvite",
                            "VOSK_UC_ACCEPT_REQUEST Accept DesignLibraryInvite DesignLibrary_ReqOrInvite"));
}

TEST_F(SharingInvitation, TheModuleAnswersForAnEnterpriseAndTellsTheViewTheResult) {
    openSharing();
    // A header of the payload's request, to be found again in what the module sends.
    show(draft("i1", kEnterpriseFolder, kInvite).with(".acceptRequest.headers.Content-Type", "text/plain"));
    size_t outcomes = 0;
    // Raises the count before waiting, so each call returns the result of the newest answer and
    // not one that an earlier call has seen.
    const auto outcome = [&] {
        return host.view.messages.waitForCount(++outcomes, "processSuccessFailureResponseViaHttp").back().texts("*");
    };

    // A status of 200 reaches the view as "0", a failure as its own number. The same invitation is
    // accepted three times, so an earlier answer, successful or not, does not keep the module from
    // sending the next.
    for (const auto& [status, response] : {std::pair{200, "0"}, {400, "400"}, {404, "404"}}) {
        host.web.setStatus(host::WebService::kAccept, status);
        EXPECT_EQ(host.view.accept("i1"), "Success");
        EXPECT_THAT(outcome(), ElementsAre("i1", "WAIT_ACCEPT", response));
        EXPECT_THAT(takeEvents(1), ElementsAre("VOSK_UC_ACCEPT_REQUEST Accept FolderCollaborationInvite QIX_Invites"));
    }
    const host::WebRequest request = host.web.requests.last("/accept");
    EXPECT_EQ(request.method, "POST");
    // The body comes from the view's answer, not from the payload, whose body is "from the
    // payload".
    EXPECT_EQ(request.body, host::View::kAnswerBody);
    EXPECT_EQ(request.header("Content-Type"), "text/plain");
    EXPECT_EQ(request.header("Authorization"), std::string("Bearer ") + host::kAccessToken);
    expectHeaderText("");

    host.view.reject("i1");
    EXPECT_THAT(outcome(), ElementsAre("i1", "WAIT_REJECT", "0"));
    EXPECT_EQ(host.web.requests.count("/reject"), 1);
    // On the enterprise road the view gets no request to run, even after a rejection.
    EXPECT_FALSE(host.view.messages.has("runHttpUrl"));
}

// Nothing releases the stalls, and the probe and the module's own answer give up only after twice the limit of the
// wait.
TEST_F(SharingInvitation, SignOutAndFinalizeCutAStalledProbeOrAnswerShort) {
    const struct {
        const char* type;
        const char* stalled;
        // Runs on a thread of its own while the click is stalled. The row that stops the host
        // comes last, so no later row needs it running.
        std::function<void()> end;
    } rows[] = {
        {kLibrary, host::WebService::kProbe, [&] { host.container.signOut(); }},
        {kEnterpriseFolder, host::WebService::kAccept, [&] { host.stop(); }},
    };
    for (const auto& row : rows) {
        // The second row uses the same id as the first. Old entries, requests and the probe's
        // stall have to go, or waitFor would find the earlier request.
        host.engine.clear();
        host.web.requests.clear();
        host.web.setFault(host::WebService::kProbe, host::Fault::None);
        host.web.setFault(row.stalled, host::Fault::StallBeforeReply);
        openSharing();
        show(draft("i1", row.type, kInvite));

        // The click may block for as long as the server stalls, so it must not run on the test's
        // own thread.
        std::future<std::string> accepted = std::async(std::launch::async, [&] { return host.view.accept("i1"); });
        // Ending before the request has arrived would test a click that had not yet stalled.
        host.web.requests.waitFor(row.stalled);
        std::future<void> ended = std::async(std::launch::async, row.end);
        EXPECT_EQ(ended.wait_for(std::chrono::seconds(15)), std::future_status::ready) << row.stalled;
        EXPECT_EQ(accepted.wait_for(std::chrono::seconds(15)), std::future_status::ready) << row.stalled;
        // Rethrows what the threads threw. After a failed wait this blocks until the stalled call
        // gives up by itself, so the failure is recorded first and the test ends late.
        ended.get();
        accepted.get();
    }
}

// An answer whose server is silent. The public road waits for the probe, the enterprise road for the answer itself.
struct SilentServer {
    const char* type;
    const char* silent;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// SilentServer. Without it, a parameter would be printed as raw bytes.
void PrintTo(const SilentServer& row, std::ostream* out) {
    *out << row.type << " " << row.silent;
}

class HeldAnswer : public SharingInvitation, public ::testing::WithParamInterface<SilentServer> {};

// With the old lock, nothing below the held click would get through until its server failed.
TEST_P(HeldAnswer, HoldsUpNoOtherNotificationSendsNoSecondRequestAndEndsWhereItBegan) {
    constexpr auto kGuard = std::chrono::seconds(15);  // only keeps a broken module from hanging the test
    const SilentServer row = GetParam();
    // The server keeps still until the release and then answers 503, so the held click ends in a
    // failure and the invitation has to come back.
    host.web.setReply(row.silent, {.status = 503, .fault = host::Fault::StallBeforeReply});
    openSharing();
    show(draft("held", row.type, kInvite));
    show(draft("other", kFolder, kInvite));

    std::future<std::string> held = std::async(std::launch::async, [&] { return host.view.accept("held"); });
    host.web.requests.waitFor(row.silent);
    // On another thread, so that a module that blocks shows up as a time-out below and does not
    // hang the test here.
    std::future<void> meanwhile = std::async(std::launch::async, [&] {
        host.engine.publish(samples::entry("meanwhile"));
        host.view.timeline.waitFor("meanwhile");
        EXPECT_EQ(host.view.clickRequest("other", 2), "Success");
        // A second click on the held invitation is accepted but must not send anything; the
        // request count below checks that.
        EXPECT_EQ(host.view.accept("held"), "Success");
        // Two invitations are open, yet the one being answered is left out of the count.
        expectHeaderText("1 Invite");
    });
    const bool bThrough = meanwhile.wait_for(kGuard) == std::future_status::ready;
    EXPECT_TRUE(bThrough) << "the held click holds up the rest";
    // A wait of zero seconds merely polls: the first click has to be still under way, or the steps
    // above proved nothing.
    EXPECT_EQ(held.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_EQ(host.web.requests.count(row.silent), 1);

    // Comes before both get calls, since either could otherwise wait for a server that nobody
    // wakes.
    host.web.release();
    EXPECT_EQ(held.get(), "Success");
    meanwhile.get();
    // On the enterprise road the module passes the 503 to the view, and the view's report of the
    // failure precedes the invitation's return. On the public road the failed probe is enough.
    if (row.silent == host::WebService::kAccept) {
        EXPECT_EQ(host.view.messages.waitFor("processSuccessFailureResponseViaHttp").text("response"), "503");
        host.view.reportFailure("held", 503);
    }
    host.view.requests.waitForLast("held", [](const host::ViewItem& item) { return item.state == "NEW"; });
    expectHeaderText("2 Invites");
    EXPECT_FALSE(host.view.messages.has("runHttpUrl"));
    // A failed probe must not be followed by an answer, hence 0; the enterprise road has sent its
    // one answer and does not repeat it.
    EXPECT_EQ(host.web.requests.count(host::WebService::kAccept), row.silent == host::WebService::kAccept ? 1 : 0);
}

// The name function compares pointers, so a row counts as Probe if it was built from kLibrary
// itself. GoogleTest needs distinct names within a suite, so a third row would need a third name.
INSTANTIATE_TEST_SUITE_P(ProbeOrAnswer, HeldAnswer,
                         ::testing::Values(SilentServer{kLibrary, host::WebService::kProbe},
                                           SilentServer{kEnterpriseFolder, host::WebService::kAccept}),
                         [](const auto& row) { return std::string(row.param.type == kLibrary ? "Probe" : "Answer"); });

TEST_F(SharingInvitation, AClickThatIsNoAnswerLeavesItOpen) {
    openSharing();
    show(draft("public", kFolder, kInvite));
    show(draft("enterprise", kEnterpriseFolder, kInvite));
    // Drops what showing the two invitations recorded, so that the checks for nothing below speak
    // of the clicks alone.
    host.clearRecords();

    // Values that stand for neither a link nor an answer: nothing, a word, and numbers that are
    // not in use. They count as handled, hence Success, but have no effect.
    for (const char* index : {"", "accept", "4", "-1", "11"}) {
        EXPECT_EQ(host.view.clickRequest("public", index), "Success") << index;
        EXPECT_EQ(host.view.answerDirectly("enterprise", index), "Success") << index;
    }
    EXPECT_EQ(host.view.answerDirectly("enterprise", {}), "Success");
    // A valid accept, but direct answers are for the enterprise types; a public invitation refuses
    // it.
    EXPECT_EQ(host.view.answerDirectly("public", host::View::kAcceptLink), "Failure");

    expectHeaderText("2 Invites");
    EXPECT_EQ(host.web.requests.count(), 0);
    EXPECT_FALSE(host.view.messages.has("runHttpUrl"));
    EXPECT_THAT(takeJumps(), IsEmpty());
    EXPECT_THAT(takeEvents(), IsEmpty());
}

TEST_F(SharingInvitation, LinksOpenTheAllowedItemAndTheInviter) {
    openSharing();
    show(draft("i1", kFolder, kInvite));
    // No index and 2 open the item; 3, which is the id of the anchor around the name, and 10 open
    // the inviter's page. The jumps below come in that order.
    for (const host::View::Link& link : {host::View::Link{}, {2}, {3}, {10}}) {
        EXPECT_EQ(host.view.clickRequest("i1", link), "Success");
        EXPECT_THAT(takeEvents(1), ElementsAre("VOSK_UC_ACTION_TYPE Other FolderCollaborationInvite QIX_Invites"));
    }
    EXPECT_THAT(takeJumps(),
                ElementsAre(publicCloudJump(kItemUrl), publicCloudJump(kItemUrl), profileJump(), profileJump()));

    // Without a user URL the name is not wrapped in a link. The folder's URL lies outside the list
    // that openSharing allows.
    show(draft("i2", kFolder, kInvite).with(".user.url", "").with(".folder.url", "https://evil.example/"));
    EXPECT_THAT(host.view.requests.waitFor("i2").html, testing::StartsWith("Ada Byron has"));
    // The blocked item still reports Success and leaves a line in the log, whereas the missing
    // profile URL gives Failure. Neither opens a page or counts as an event.
    EXPECT_EQ(host.view.clickRequest("i2", 2), "Success");
    EXPECT_EQ(host.view.clickRequest("i2", 3), "Failure");
    EXPECT_TRUE(host.log.has("FolderCollabInvitationReceived : URL not whitelisted"));
    EXPECT_THAT(takeJumps(), IsEmpty());
    EXPECT_THAT(takeEvents(), IsEmpty());
}

}  // namespace
}  // namespace sharing
