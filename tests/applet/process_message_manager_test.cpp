#include "applet/process_message_manager.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "applet/log.h"
#include "applet/recording_host.h"
#include "support/temp_dir.h"

namespace RoriZazurOZ {
namespace {

using testing::ElementsAre;

class Manager : public ProcessMessageManager {
public:
    using ProcessMessageManager::mFunctionMapper;
    using ProcessMessageManager::mFunctionMessageObjectMapper;
    using ProcessMessageManager::registerHandler;

    ProcessMessageOutput takeBody(const std::string& body) { return appletID() + " got body " + body; }
    ProcessMessageOutput takeMessage(const MessageObject& message) { return "message from " + message.sourceID; }
};

class MessageManager : public testing::Test {
protected:
    MessageManager() {
        start("<appletID>home</appletID><appletVersion>3.1</appletVersion><appletInstanceID>i1</appletInstanceID>");
    }

    void start(const std::string& arguments) {
        const std::string xml = "<CommandLineArguments>" + arguments + "</CommandLineArguments>";
        EXPECT_EQ(manager.initialize(xml.c_str(), &host.callbacks), 1);
    }

    std::string dispatch(const std::string& name) {
        MessageObject message;
        message.sourceID = "view";
        ProcessMessageOutput output;
        const bool handled = manager.processMessage(name, "b", output, message);
        EXPECT_EQ(output.HasOutputData(), handled);
        return output.GetOutputStr();
    }

    // Where each message went, as "type/id/version name(body) mode".
    std::vector<std::string> routes() const {
        std::vector<std::string> result;
        for (const MessageObject& sent : host.received) {
            result.push_back(sent.targetType + '/' + sent.targetID + '/' + sent.targetVersion + ' ' + sent.message +
                             '(' + sent.xmlData + (sent.isAsync ? ") async" : ") sync"));
        }
        return result;
    }

    RecordingHost host;
    Manager manager;
};

TEST_F(MessageManager, DispatchesByExactNameWithBodyHandlersFirst) {
    kLogMessageFnPtr = host.callbacks.logMessageFn;
    Manager::registerHandler("Whole", &Manager::takeMessage);
    Manager::registerHandler("Init", &Manager::takeBody);
    Manager::registerHandler("Init", &Manager::takeMessage);

    EXPECT_EQ(dispatch("Whole"), "message from view");
    EXPECT_EQ(dispatch("Init"), "home got body b");
    EXPECT_EQ(dispatch("init"), "");
    EXPECT_THAT(host.log, ElementsAre("20 [ProcessMessageManager] WARN: init message is not defined"));
}

TEST_F(MessageManager, OnlyABodyHandlerCanBeBoundToAnotherObject) {
    Manager other;
    Manager::registerHandler("BoundBody", &Manager::takeBody);
    Manager::registerHandler("BoundWhole", &Manager::takeMessage);
    (*Manager::mFunctionMapper)["BoundBody"].object = &other;
    (*Manager::mFunctionMessageObjectMapper)["BoundWhole"].object = &other;

    EXPECT_EQ(dispatch("BoundBody"), " got body b");
    EXPECT_EQ(dispatch("BoundWhole"), "");
}

TEST_F(MessageManager, HighDpiNeedsExactlyOne) {
    for (const std::string text : {"1", "true", " 1 ", ""}) {
        start("<isHighDPI>" + text + "</isHighDPI>");
        EXPECT_EQ(manager.isHighDPI(), text == "1") << text;
    }
    Manager unread;
    EXPECT_EQ(unread.initialize("not XML", &host.callbacks), 1);
    EXPECT_EQ(unread.appletID(), "");
}

TEST_F(MessageManager, EachSendHasItsRouteAndReturnsTheReply) {
    host.reply = "ok";
    EXPECT_EQ(manager.sendSyncMessageToCore("A", "1"), "ok");
    manager.sendAsyncMessageToCore("B", "2");
    manager.sendSyncMessageToContainer("C", "3");
    manager.sendAsyncMessageToContainer("D", "4");
    manager.sendSyncMessageToApplet("apps", "1.0", "E", "5");
    manager.sendAsyncMessageToApplet("apps", "1.0", "F", "6");
    host.reply.reset();
    MessageObject own;
    EXPECT_EQ(manager.getExternalGateway()->sendMessageToCore(own), "");
    manager.getExternalGateway()->sendMessageToProcContainer(own);

    EXPECT_EQ(own.targetType, "ProcessExe");
    EXPECT_THAT(routes(), ElementsAre("Core// A(1) sync", "Core// B(2) async", "Container// C(3) sync",
                                      "Container// D(4) async", "Applet/apps/1.0 E(5) sync",
                                      "Applet/apps/1.0 F(6) async", "Core// () sync", "ProcessExe// () sync"));
    EXPECT_EQ(host.received.front().sourceID, "home");
    EXPECT_EQ(host.received.back().sourceID, "");
}

TEST_F(MessageManager, FillsOnlyTheSenderIdsThatAreEmpty) {
    MessageObject message;
    message.sourceID = "someone";
    manager.sendMessage(message);

    EXPECT_EQ(message.sourceID, "someone");
    EXPECT_EQ(message.sourceVersion, "3.1");
    EXPECT_EQ(message.sourceInstanceID, "i1");
    EXPECT_THAT(host.received, ElementsAre(message));
}

TEST_F(MessageManager, AsksForTheParentUntilItIsNamed) {
    manager.sendMessageToParent("A", "1", false);
    host.reply = "<r><relative_name>shell</relative_name><relative_version>2.0</relative_version></r>";
    manager.sendMessageToParent("B", "2", true);
    manager.sendMessageToParent(MessageObject());

    EXPECT_THAT(routes(),
                ElementsAre("Core// GetAppletRelation() sync", "Applet// A(1) sync", "Core// GetAppletRelation() sync",
                            "Applet/shell/2.0 B(2) async", "Invalid/shell/2.0 () sync"));
}

TEST_F(MessageManager, PrefersTheResourcesOfTheUiBundle) {
    EXPECT_EQ(manager.getResourceDir(), "");

    const support::TempDir folder;
    start("<appletDIR>" + folder / "Home" + "</appletDIR>");
    EXPECT_EQ(manager.getResourceDir(), folder / "Home/resource");

    support::writeFile(folder / "Home/HomeUI.bundle/Contents/Resources/index.html", "");
    EXPECT_EQ(manager.getResourceDir(), folder / "Home/HomeUI.bundle/Contents/Resources");
}

}  // namespace
}  // namespace RoriZazurOZ
