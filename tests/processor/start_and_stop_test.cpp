/*
 * Takes the module through starting, finalizing, shutting down early and a process exit with no
 * finalization. Each test drives it through the `host` object, then judges by what the host
 * recorded, by the number of loads and by the threads left. After an end, late messages are sent
 * on purpose, to show that they revive nothing.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "processor/processor_test.h"

namespace processor_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using StartAndStop = ProcessorTest;

TEST_F(StartAndStop, InitializeAsksForWhatItNeedsAndStartsNoThread) {
    start({.appletFolder = "/opt/suite/Applet"});

    std::vector<std::string> expected{"GetApplicationVersion", "GetLocalConfigXmlPath"};
    // The whole record is compared in order: 2 + 38 + 1 = 41 messages, so one `LocalizeData` more
    // or fewer fails.
    expected.insert(expected.end(), 38, "LocalizeData");
    expected.emplace_back("RegisterProperties");
    EXPECT_EQ(host.messages.each(&host::Message::name), expected);
    EXPECT_EQ(support::threadCount(), m_hostThreads);
    // The dictionary folder lies beside the applet's folder, not inside it.
    EXPECT_THAT(host.messages.last("LocalizeData").body, HasSubstr("/opt/suite/Resources/Dictionary"));

    const host::Message bindings = host.messages.last("RegisterProperties");
    EXPECT_EQ(bindings.targetType, "Core");
    EXPECT_THAT(bindings.texts("/propertyBindings/@*"),
                ElementsAre("VeziVavov_BL", "1.0", host::applet::kModuleInstance, "HandleMessagesFromAppsPanel"));
    EXPECT_THAT(bindings.texts("propertyID"),
                ElementsAre("productsAppListChanged", "UpdatesRequestDone", "NewAppsRequestDone"));
}

TEST_F(StartAndStop, FinalizeEndsTheSessionForGood) {
    const host::EntryPoints module = entryPoints();
    host.start(module);
    host.openPanel();
    const std::string folder = downloadFolder();
    // A host may need another of its threads to get through a life-cycle message before it can answer.
    host.setHook("UnloadApplet", [this](const host::Message&) {
        // `get()` holds the callback until the other thread's call returns, so a lock kept across
        // `UnloadApplet` that `documentReady` needs would deadlock here.
        return std::async(std::launch::async, [this] { return host.view.documentReady(); }).get();
    });

    ASSERT_TRUE(host.stop());
    EXPECT_EQ(host.messages.last("UnloadApplet").body, R"(<applet appletID="ZureDivuv_OV" appletVersion="1.0"/>)");
    EXPECT_TRUE(moduleThreadsEnd());
    EXPECT_FALSE(std::filesystem::exists(folder));

    host.send("ProcessCommandLine", "<line><closeWindow>true</closeWindow></line>");
    host.container.signIn();
    host.view.documentReady();
    host.engine.deliver({entry("late")}, host::channel::kTimelinePage);
    // The one load is from `openPanel`, before the stop.
    EXPECT_EQ(loads(), 1);
    EXPECT_TRUE(moduleThreadsEnd());

    // A repeated finalize returns 1 and sends no second `UnloadApplet`.
    EXPECT_EQ(module.finalize("again"), 1);
    EXPECT_EQ(host.messages.count("UnloadApplet"), 1);
}

TEST_F(StartAndStop, ShuttingDownStopsEarlyAndALateViewDoesNotRestartIt) {
    openPanel();
    const std::string folder = downloadFolder();

    EXPECT_EQ(host.send("ShuttingDown"), kSuccess);
    host.view.documentReady();

    EXPECT_EQ(loads(), 1);
    EXPECT_TRUE(moduleThreadsEnd());
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_FALSE(host.messages.has("UnloadApplet"));
}

TEST_F(StartAndStop, ExitWithoutFinalizeStopsEverythingAndLeavesTheHostAlone) {
    constexpr int kCalledBackFromExit = 3;
    serveHttps();
    const auto exitDuringAFlood = [&] {
        // If the exit hangs, SIGALRM kills the process, which is then no exit with status 0.
        alarm(2 * host::kWaitLimit.count());
        openPanel();
        host.engine.hold();
        host.web.setFault(host::WebService::kAssets, host::Fault::StallInBody);
        host.engine.deliver({assetComment("c1")});
        // Once the GET has arrived, its stalled answer keeps a download under way during the exit.
        host.web.requests.waitFor([](const host::WebRequest& request) { return request.method == "GET"; });
        for (int i = 0; i < 100; ++i) {
            host.engine.deliver({entry("e" + std::to_string(i)), invitation("i" + std::to_string(i))});
        }
        host.view.timeline.waitFor("e0");

        const auto refuse = [exiting = std::this_thread::get_id()](const auto&) {
            // Only the exiting thread is refused: others may still be calling the host. `_exit`
            // ends the process at once with status 3, without re-entering `exit`.
            if (std::this_thread::get_id() == exiting) {
                _exit(kCalledBackFromExit);
            }
        };
        host.messages.setListener(refuse);
        host.log.setListener(refuse);
        // `std::exit` doesn't unwind the stack, so no fixture teardown stops the module first.
        std::exit(0);
    };
    EXPECT_EXIT(exitDuringAFlood(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace processor_test
