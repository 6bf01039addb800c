#include "clients/cmd_cntr_client.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "applet/recording_host.h"

namespace RoriZazurOZ {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

MessageObject request(const char* name, const char* body, bool isAsync, const char* id = "", const char* version = "",
                      const char* instance = "") {
    return MessageObject(
        MessageStruct{2, "CmdCtr", id, version, instance, "home", "3.1", "i1", name, body, isAsync, true});
}

class CommandCentre : public testing::Test {
protected:
    RecordingHost host;
    const CmdCntrClient client{&host.gateway, {"home", "3.1", "i1"}};
};

TEST_F(CommandCentre, NoticesGoToTheirTargetsAndNeedNoReply) {
    EXPECT_TRUE(client.sendMessageToCmdCntr("A", "1", "service", "1.0", "s7"));
    EXPECT_TRUE(client.sendMessageToTidemill("B", "2"));
    EXPECT_TRUE(client.sendMessageToQixLibrary("C", "3"));
    EXPECT_TRUE(client.sendMessageToZunkProcess("D", "4"));
    EXPECT_TRUE(client.sendBroadcastMessage("E", "5"));
    EXPECT_THAT(host.received, ElementsAre(request("A", "1", true, "service", "1.0", "s7"),
                                           request("B", "2", true, "VUNT"), request("C", "3", true, "LIBS"),
                                           request("D", "4", true, "DRAV"), request("E", "5", true, "Broadcast")));
}

TEST_F(CommandCentre, QueriesReadTheReply) {
    host.reply = "1";
    EXPECT_TRUE(client.isAppInstalled("App"));
    EXPECT_TRUE(client.isAppRunning("App"));
    host.reply = "42 apples";
    EXPECT_EQ(client.getAppPath("App"), "42 apples");
    EXPECT_EQ(client.getProcessId("App"), 42);
    EXPECT_THAT(host.received,
                ElementsAre(request("isAppInstalled", "App", false), request("isAppRunning", "App", false),
                            request("getAppPath", "App", false), request("getProcessId", "App", false)));

    for (const char* reply : {"true", "0", "", "1 "}) {
        host.reply = reply;
        EXPECT_FALSE(client.isAppInstalled("App") || client.isAppRunning("App")) << reply;
    }
}

TEST_F(CommandCentre, OnlyASynchronousLaunchNeedsConfirming) {
    EXPECT_TRUE(client.launchApp("App", true, "a<b", true));
    EXPECT_FALSE(client.launchApp("App", false, "", false));
    for (MessageObject& sent : host.received) {
        sent.xmlData = compact(sent.xmlData);
    }
    EXPECT_THAT(
        host.received,
        ElementsAre(
            request("launchApp",
                    "<xmlData><specifier>App</specifier><focus>1</focus><cmdLine>a&lt;b</cmdLine></xmlData>", true),
            request("launchApp", "<xmlData><specifier>App</specifier><focus>0</focus><cmdLine/></xmlData>", false)));

    host.reply = "1";
    EXPECT_TRUE(client.launchApp("App", false, "", false));
}

TEST_F(CommandCentre, EmptyNamesAreRefusedUnsent) {
    host.reply = "1";
    EXPECT_FALSE(client.sendBroadcastMessage("", "body"));
    EXPECT_FALSE(client.isAppRunning(""));
    EXPECT_EQ(client.getProcessId(""), 0);
    EXPECT_FALSE(client.launchApp("", true, "", true));
    EXPECT_THAT(host.received, IsEmpty());
}

}  // namespace
}  // namespace RoriZazurOZ
