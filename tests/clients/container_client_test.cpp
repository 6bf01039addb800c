#include "clients/container_client.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "applet/recording_host.h"

namespace RoriZazurOZ {
namespace {

using Client = const ContainerClient&;

enum class Mode { Sync, Async, MainThread };

struct Request {
    const char* name;
    Mode mode;
    std::string body;
    std::function<bool(Client)> call;
    bool needsTrue = true;  // the result is whether the reply was "true"
    bool mayBeLogged = true;
};

template <typename Record>
std::string addressedToSender() {
    Record record;
    record.receiver = {"home", "3.1", "i1"};
    return record.toXmlString();
}

// Sends a record that names another receiver.
template <typename Record, typename... Extra>
auto withRecord(bool (ContainerClient::*operation)(Record&, Extra...) const) {
    return [operation](Client client) {
        Record record;
        record.receiver = {"other", "9", "o1"};
        const bool result = (client.*operation)(record, Extra{}...);
        EXPECT_EQ(record.receiver.id, "home");
        return result;
    };
}

std::vector<Request> allRequests() {
    using enum Mode;
    using C = ContainerClient;
    const std::string none = "<container/>";
    return {
        {"ShowStatusBar", Async, addressedToSender<StatusBarData>(), withRecord(&C::showStatusBar)},
        {"HideStatusBar", Async, none, &C::hideStatusBar},
        {"ShowFileOpenDialog", MainThread, none, [](Client c) { return c.ShowFileOpenDialog(); }},
        {"ShowFileOpenDialogWithData", MainThread, "a<", [](Client c) { return c.ShowFileOpenDialog("a<"); }},
        {"ShowProxyDialog", Async, none, &C::ShowProxyDialog},
        {"ShowNavigationBar", Async, none, &C::showNavigationBar},
        {"ShowBottomBarWithClose", Async, "b", [](Client c) { return c.showBottomBarWithClose("b"); }},
        {"RemoveBottomBarWithClose", Async, "c", [](Client c) { return c.removeBottomBarWithClose("c"); }},
        {"HideNavigationBar", Async, none, &C::hideNavigationBar},
        {"UpdateDock", Async, DockData().toXmlString(), [](Client c) { return c.updateDock({}); }},
        {"PinNavigationTab", Async, PinData().toXmlString(), [](Client c) { return c.pinNavigationTab({}); }},
        {"ShowHeaderBar", Async, HeaderBarData().toXmlString(), [](Client c) { return c.showHeaderBar({}); }},
        {"HideHeaderBar", Async, none, &C::hideHeaderBar},
        {"ChangeNotificationIcon", Async, NotificationIconData().toXmlString(),
         [](Client c) { return c.changeNotificationIcon({}); }},
        {"ShowAlert", Sync, addressedToSender<AlertData>(), withRecord(&C::showAlert)},
        {"ShowContinueOfflineBar", Sync, addressedToSender<AlertData>(), withRecord(&C::ShowContinueOfflineBar)},
        {"ShowWaitingSpinner", Sync, "", &C::showWaitingSpinnerToUI},
        {"ShowAlertWithList", Async, addressedToSender<AlertWithListData>(), withRecord(&C::showAlertWithList)},
        {"ShowTrayNotification", Async, addressedToSender<TrayNotificationData>(),
         withRecord(&C::showTrayNotification)},
        {"EnableSignOut", Async, none, &C::enableSignOut},
        {"DisableSignOut", Async, none, &C::disableSignOut},
        {"EnableMainWindowToHide", Async, none, &C::enableMainWindowToHide},
        {"DisableMainWindowToHide", Async, none, &C::disableMainWindowToHide},
        {"OpenKyrJumpURL", Sync,
         "<JumpUrlData><clientId>id</clientId><redirectURI>/?a&amp;b</redirectURI><scope>s</scope>"
         "<responseType>code</responseType><proxyUserName>u</proxyUserName><proxyPassword>p</proxyPassword>"
         "<errorHandlingEnabled/></JumpUrlData>",
         [](Client c) {
             return c.openKyrJumpUrl({"id", "/?a&b", "s", "code", "u", "p", ""}) == 0;
         },
         false, false},
        {"DoHostFileSanityCheckAndShowErrorIfAny", Async, "d",
         [](Client c) { return c.doHostFileSanityCheckAndShowErrorIfAny("d"), true; }, false},
        {"RemoveHostFileIssueUIBar", Async, "", [](Client c) { return c.removeHostFileIssueUIBar(), true; }, false},
        {"LaunchKyrJumpURL", Sync, "e", [](Client c) { return c.launchKyrJumpUrl("e") == "true"; }},
        {"OpenHelpLink", Async, none, &C::openHelpLink},
        {"EnableQuit", Async, none, &C::enableQuit},
        {"DisableQuit", Async, none, &C::disableQuit},
        {"EnablePreferences", Async, none, &C::enablePreferences},
        {"DisablePreferences", Async, none, &C::disablePreferences},
        {"GetUserProfileXml", Sync, "",
         [](Client c) {
             std::string profile;
             return c.getProfileDataXml(profile) && profile == "true";
         },
         true, false},
        {"DoSelfUpdate", Sync,
         "<SelfUpdateData><arguments><argument><key>a</key><value>1</value></argument>"
         "<argument><key>b</key><value>2</value></argument></arguments></SelfUpdateData>",
         [](Client c) {
             return c.doSelfUpdate({{{"b", "2"}, {"a", "1"}}});
         }},
        {"RestartTidemill", Async, none, &C::restartTidemill},
        {"GetProxyCredentials", Sync, none,
         [](Client c) {
             ProxyCredentials proxy;
             return c.getProxyCredentials(proxy);
         },
         false, false},
        {"IsOfflineMode", Sync, none, &C::isOfflineMode},
        {"showPII", Sync, none, &C::showPII, false},
        {"ShowContainerWindow", Sync, none, &C::ShowContainerWindow},
    };
}

class Container : public testing::Test {
protected:
    RecordingHost host;
    const ContainerClient client{{"home", "3.1", "i1", "OvraContainer_BL", "1.0"}, &host.gateway};
};

TEST_F(Container, EveryRequestHasItsNameFlagsAndBody) {
    const std::vector<Request> requests = allRequests();
    ASSERT_EQ(requests.size(), 39U);
    for (const Request& request : requests) {
        SCOPED_TRACE(request.name);
        host.received.clear();
        host.reply = "true";
        const bool confirmed = request.call(client);

        ASSERT_EQ(host.received.size(), 1U);
        MessageObject sent = host.received.front();
        sent.xmlData = compact(sent.xmlData);
        EXPECT_EQ(sent,
                  MessageObject(MessageStruct{2, "Applet", "OvraContainer_BL", "1.0", "", "home", "3.1", "i1",
                                              request.name, compact(request.body).c_str(), request.mode != Mode::Sync,
                                              request.mayBeLogged, request.mode == Mode::MainThread}));

        if (request.needsTrue) {
            EXPECT_TRUE(confirmed);
            for (const char* reply : {"True", "true ", "1", ""}) {
                host.reply = reply;
                EXPECT_FALSE(request.call(client)) << reply;
            }
        }
    }
}

TEST_F(Container, RepliesThatAreNotFlags) {
    std::string profile = "stale";
    EXPECT_FALSE(client.getProfileDataXml(profile));
    EXPECT_EQ(profile, "");
    EXPECT_EQ(client.openKyrJumpUrl({}), 0);
    EXPECT_TRUE(client.showPII());

    host.reply = "190 proxy";
    EXPECT_EQ(client.openKyrJumpUrl({}), 190);
    host.reply = "PII_ShowingNow";
    EXPECT_FALSE(client.showPII());
}

TEST_F(Container, ProxyCredentialsChangeOnlyWhereTheReplyHasThem) {
    const struct {
        const char* reply;
        bool read;
        const char* credentials;
    } cases[] = {
        {"", false, "old:secret"},
        {"not XML", false, "old:secret"},
        {"<other/>", true, "old:secret"},
        {"<proxy-preferences><proxy-user>ann</proxy-user></proxy-preferences>", true, "ann:secret"},
        {"<proxy-preferences><proxy-password>a&amp;b</proxy-password></proxy-preferences>", true, "old:a&b"},
    };
    for (const auto& [reply, read, credentials] : cases) {
        host.reply = reply;
        ProxyCredentials proxy{"old", "secret"};
        EXPECT_EQ(client.getProxyCredentials(proxy), read) << reply;
        EXPECT_EQ(proxy.userName + ':' + proxy.password, credentials) << reply;
    }
}

}  // namespace
}  // namespace RoriZazurOZ
