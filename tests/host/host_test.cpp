#include <condition_variable>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "support/eventually.h"
#include "support/linked_panel_test.h"
#include "support/panel_test.h"
#include "support/samples.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

using HostTest = support::PanelTest;

TEST_F(HostTest, LoadsInitialisesAndFinalisesTheModule) {
    start();
    EXPECT_THAT(host.log.waitFor("Initialize called").text, HasSubstr("<appletID>VeziVavov_BL</appletID>"));
    EXPECT_EQ(host.send("NoSuchMessage"), "");
    EXPECT_TRUE(host.stop());
    EXPECT_EQ(host.log.count("Finalize called"), 1);
}

using LinkedHostTest = support::LinkedPanelTest;

TEST_F(LinkedHostTest, RunsTheModuleInsideTheProgram) {
    start();
    const MessageStruct unknown{2, "Applet", "", "", "", "", "", "", "NoSuchMessage", ""};
    EXPECT_STREQ(::processMessage(&unknown, nullptr), "");
    EXPECT_TRUE(host.log.has("NoSuchMessage"));
}

TEST_F(HostTest, SaysWhyAFileIsNoModule) {
    EXPECT_THAT([&] { host::loadModule(home / "absent.so"); },
                ThrowsMessage<std::runtime_error>(HasSubstr("no module at " + home / "absent.so")));
    support::writeFile(home / "text.so", "no library");
    EXPECT_THAT([&] { host::loadModule(home / "text.so"); },
                ThrowsMessage<std::runtime_error>(HasSubstr("cannot load")));
}

// A gate that a hook can wait at, and own through a shared pointer.
class Gate {
public:
    // Waits until the gate opens, or kWaitLimit passes.
    void pass() {
        std::unique_lock lock(m_mutex);
        m_bReached = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, host::kWaitLimit, [this] { return m_bOpen; });
    }
    bool waitUntilReached() {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, host::kWaitLimit, [this] { return m_bReached; });
    }
    void open() {
        const std::scoped_lock lock(m_mutex);
        m_bOpen = true;
        m_changed.notify_all();
    }
    bool isOpen() {
        const std::scoped_lock lock(m_mutex);
        return m_bOpen;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bReached = false;  // guarded by m_mutex
    bool m_bOpen = false;     // guarded by m_mutex
};

// The module asks for a signalled entry through its queue for the engine, where the request may wait while another
// thread's request is in the host. Here a scroll's request is held until a signal after the entry's has reached the
// module, and `settle` still returns only once the entry is filed.
TEST_F(HostTest, SettleWaitsForAFetchThatIsStillQueuedInTheModule) {
    for (int i = 0; i < 12; ++i) {
        host.engine.store(samples::entry("stored" + std::to_string(i)));
    }
    openPanel();
    const auto gate = std::make_shared<Gate>();
    host.setHook("vosk.notifications", [gate](const host::Message& request) -> std::optional<std::string> {
        if (request.body.find(host::channel::kHistoryPage) != std::string::npos && !gate->isOpen()) {
            gate->pass();
        }
        return std::nullopt;
    });
    std::future<std::string> scroll = std::async(std::launch::async, [this] { return host.view.scroll(); });
    ASSERT_TRUE(gate->waitUntilReached());

    const size_t signals = host.link.sent.count(host::channel::kTimelineSignal);
    host.engine.publish(samples::entry("fresh"));
    const std::jthread opener([&] {
        (void)support::eventually(
            [&] { return gate->isOpen() || host.link.sent.count(host::channel::kTimelineSignal) >= signals + 2; });
        gate->open();
    });
    host.settle();
    EXPECT_TRUE(host.log.has(
        [](const host::LogLine& line) { return line.matches("Notification parsed") && line.matches("fresh"); }));
    gate->open();
    EXPECT_EQ(scroll.get(), "Success");
}

// A host that keeps no records, as a benchmark runs it, can still open the panel and settle, and keeps nothing of it.
TEST_F(HostTest, SettlesWhileRecordingIsOff) {
    start();
    host.setRecording(false);
    host.clearRecords();
    host.openPanel();
    host.engine.publish(samples::entry("fresh"));
    host.settle();
    host.setRecording(true);
    EXPECT_FALSE(host.log.has());
    EXPECT_FALSE(host.messages.has());
    host.settle();
    EXPECT_TRUE(host.log.has("settle-marker-"));
}

TEST_F(HostTest, TheFakeOpenerTakesNotes) {
    ASSERT_EQ(std::system("xdg-open 'https://a.example/?q=%s&r=\\n'"), 0);
    EXPECT_THAT(waitForOpened(), ElementsAre("https://a.example/?q=%s&r=\\n"));
}

}  // namespace
