/*
 * Follows an invitation from its payload to the request that the view is asked to send when the
 * user accepts or rejects it. The fixture publishes invitations with both requests, and its
 * helpers read back the request handed to the view and the analytics event of the click. The tests
 * cover answers that go out, answers that cannot, clicks that are no answer, and a second delivery
 * under the same id. Records pile up in the host, so they are cleared before a step whose messages
 * or events are counted.
 */
#include <string>
#include <utility>

#include "notifications/portfolio/galvoro_test.h"

namespace RoriZazurOZ {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
using ::testing::Pair;
using namespace subtypes;

// Stands in the accept address where the access token is to go.
const std::string kPlaceholder = "%3C%25kyrAccessToken%25%3E";
const std::string kToken = host::kAccessToken;

class GalvoroInvitations : public GalvoroTest {
protected:
    // The constructor runs before SetUp opens the panel, so the service already answers over HTTPS
    // by then.
    GalvoroInvitations() { serveHttps(); }

    // Its second placeholder must never be filled.
    std::string acceptUrl(const std::string& token) const {
        return host.web.secureUrl("/accept?t=" + token + "&again=" + kPlaceholder);
    }

    // The two requests differ on purpose: one body is an object and the other a plain string, and
    // one header holds a number. The "?" under Authorization must be replaced by the token before
    // the request is handed over.
    void invite(const std::string& id, const char* subType = kCoOwnProjectInvite) {
        publish({galvoro(id, subType,
                         kAllDetails + R"(,
            "acceptRequest": {"method": "POST", "url": ")" +
                             acceptUrl(kPlaceholder) + R"(", "body": {"Role": "owner", "id": 7},
                              "headers": {"Authorization": "?", "Version": 5}},
            "rejectRequest": {"method": "DELETE", "url": ")" +
                             host.web.url("/reject") + R"(", "body": "no"})")});
    }

    // The request of the first "runHttpUrl" since the records were cleared.
    host::Xml handedOver() const {
        return host.view.messages.waitFor("runHttpUrl").xml().all("requests/request").at(0);
    }

    // Waits for the event first, then demands that it is the only one, so a click reported twice
    // fails. The assertion on the list also keeps last() from being reached when the list is not
    // as expected.
    void expectOneEvent(const char* code, const char* action, const char* feedType) const {
        host.analytics.events.waitFor(code);
        ASSERT_THAT(host.analytics.events.each(&host::Event::code), ElementsAre(code));
        EXPECT_THAT(host.analytics.events.last().params,
                    IsSupersetOf({Pair("VOSK_newsFeed_type", feedType), Pair("VOSK_ActionOnRequests", action),
                                  Pair("VOSK_CollabType", "Galvoro_ReqOrInvite")}));
    }
};

TEST_F(GalvoroInvitations, AnAnswerGoesToTheViewWithTheTokenWhichIsNotLogged) {
    for (const auto& [subType, feedType] : {std::pair{kCoOwnCollectionInvite, "GalvoroCoOwnCollectionInvite"},
                                            {kCoOwnProjectInvite, "GalvoroCoOwnProjectInvite"},
                                            {kFeedbackCircleInvite, "GalvoroFeedbackCircleInvite"}}) {
        SCOPED_TRACE(subType);
        invite(subType, subType);
        // The badge must have reached 1 before the records are cleared; otherwise a late update
        // could be mistaken for a result of the click.
        host.dock.badges.waitForLast([](const host::Badge& badge) { return badge.count == 1; });

        host.clearRecords();
        EXPECT_EQ(host.view.clickRequest(subType, host::View::kAcceptLink), "Success");
        EXPECT_EQ(host.view.messages.waitForCount(1, "runHttpUrl").size(), 1);
        // The body is written out anew, with "id" ahead of "Role" although the payload has them
        // the other way round. The numeric header 5 arrives as text.
        EXPECT_THAT(handedOver().texts("notificationID | url | type | bodyString | headers/header/val"),
                    ElementsAre(subType, acceptUrl(kToken), "POST", "{\n   \"id\" : 7,\n   \"Role\" : \"owner\"\n}\n",
                                "Bearer " + kToken, "5"));
        expectOneEvent("VOSK_UC_ACCEPT_REQUEST", "Accept", feedType);
        host.dock.badges.waitForLast(host::Badge{});
        // The address is logged with its placeholder still in place. Logging it after the token
        // has been filled in would fail the next check.
        EXPECT_TRUE(host.log.has("to accept a request...Sending url : " + acceptUrl(kPlaceholder)));
        EXPECT_FALSE(host.log.has(kToken));

        // The invitation can still be answered after it was accepted. Clearing the records makes
        // the rejection the first request that handedOver() finds.
        host.clearRecords();
        EXPECT_EQ(host.view.clickRequest(subType, host::View::kRejectLink), "Success");
        // A body that is a string stays JSON, with its quotes and a line break at the end.
        EXPECT_THAT(handedOver().texts("url | type | bodyString"),
                    ElementsAre(host.web.url("/reject"), "DELETE", "\"no\"\n"));
        expectOneEvent("VOSK_UC_REJECT_REQUEST", "Ignore", feedType);
    }
}

TEST_F(GalvoroInvitations, AnAnswerThatCannotBeSentLeavesTheInvitationOpen) {
    // The reply alone does not show whether an answer went out, so the absence of a request, the
    // state and the badge are checked too.
    const auto acceptInVain = [this](const char* reply) {
        host.clearRecords();
        EXPECT_EQ(host.view.clickRequest("i", host::View::kAcceptLink), reply);
        host.view.requests.waitFor("i");  // given back in place of a request
        EXPECT_FALSE(host.view.messages.has("runHttpUrl"));
        EXPECT_THAT(host.view.requests.each(&host::ViewItem::state), ElementsAre("NEW"));
        host.view.clickRequest("i", 5);  // does nothing but show the header and the badge afresh
        host.dock.badges.waitForLast([](const host::Badge& badge) { return badge.count == 1; });
    };
    invite("i");

    // With the probe failing, the click still replies "Success" and is reported, yet no request
    // reaches the view.
    host.web.setStatus(host::WebService::kProbe, 503);
    acceptInVain("Success");
    host.analytics.events.waitFor("VOSK_UC_ACCEPT_REQUEST");

    // The probe works again, so the missing token is the sole cause of this failure. Here the
    // click is not reported.
    host.web.setStatus(host::WebService::kProbe, 200);
    host.container.withholdToken();
    acceptInVain("Failure");
    EXPECT_THAT(host.analytics.events.all(), IsEmpty());
}

TEST_F(GalvoroInvitations, OtherClicksOpenAPageOrNothingAndNeverAnswer) {
    invite("project", kCoOwnProjectInvite);
    invite("collection", kCoOwnCollectionInvite);
    invite("circle", kFeedbackCircleInvite);
    publish({galvoro("bare", kCoOwnProjectInvite, "")});
    // Waiting for four toasts makes the last one that of the bare invitation, the only one
    // published after the others. It has no address to open, but its click still succeeds and
    // leads to the requests.
    EXPECT_EQ(host.tray.click(host.tray.toasts.waitForCount(4).back()), "Success");
    host.view.messages.waitFor("MSG_WILL_SHOW_UR");

    // Link 2, or no link at all, stands for the project or collection and is reported even when
    // there is no address. Links 3 and 10 lead to the profile and are not reported; " 10th" counts
    // as 10 because the leading number is read. An index that is unknown or no number does nothing
    // but still succeeds.
    const struct {
        const char* situation;
        const char* id;
        host::View::Link link;
        const char* page = "";
        const char* reportedAs = nullptr;
        const char* reply = "Success";
    } cases[] = {
        {"project", "project", 2, kProjectPage, "GalvoroCoOwnProjectInvite"},
        {"no index", "collection", {}, kCollectionPage, "GalvoroCoOwnCollectionInvite"},
        {"no address", "bare", 2, "", "GalvoroCoOwnProjectInvite"},
        {"a circle has no page", "circle", 2},
        {"name", "circle", 3, kProfilePage},
        {"avatar", "project", " 10th", kProfilePage},
        {"no profile", "bare", 3, "", nullptr, "Failure"},
        {"unknown index", "project", -1},
        {"empty index", "project", ""},
        {"word for an index", "circle", "accept"},
    };
    for (const auto& click : cases) {
        SCOPED_TRACE(click.situation);
        host.clearRecords();
        EXPECT_EQ(host.view.clickRequest(click.id, click.link), click.reply);
        EXPECT_EQ(openedPage(), click.page);
        EXPECT_FALSE(host.view.messages.has("runHttpUrl"));
        if (click.reportedAs != nullptr) {
            expectOneEvent("VOSK_UC_ACTION_TYPE", "Other", click.reportedAs);
        } else {
            EXPECT_THAT(host.analytics.events.all(), IsEmpty());
        }
    }
}

TEST_F(GalvoroInvitations, ASecondDeliveryKeepsWhatItLacksAndEscapesNothingTwice) {
    invite("i");
    host.clearRecords();
    // Brings a new first name and method only. The last name, the project and the headers must
    // come from the first delivery.
    publish({galvoro("i", kCoOwnProjectInvite, R"("user": {"firstName": "Bo"}, "acceptRequest": {"method": "PUT"})")});

    // The kept last name is escaped once. Escaping the stored text again would turn its &amp; into
    // &amp;amp;.
    EXPECT_EQ(host.view.requests.waitFor("i").html,
              R"(<a id="3">Bo L&amp;&quot;e</a> has invited you to co-own the project: <a id="2">"P&lt;"</a>)");
    EXPECT_EQ(host.tray.toasts.waitFor().message, R"(Bo L&"e has invited you to co-own the project P<)");
    host.view.accept("i");
    EXPECT_THAT(handedOver().texts("type | headers/header/val"), ElementsAre("PUT", "Bearer " + kToken, "5"));
}

}  // namespace
}  // namespace RoriZazurOZ
