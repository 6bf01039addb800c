#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/host.h"
#include "support/temp_dir.h"

namespace support {

// The fixture for tests that drive the built module through its three exports. The module gets an empty home folder,
// the locale en_US, no proxy, the host's web service for every address, and an `xdg-open` that only takes notes.
//
//     TEST_F(Following, ReachesTheTimeline) {
//         openPanel();
//         host.engine.publish(follower("n1", "Ada"));
//         EXPECT_THAT(host.view.timeline.waitFor("n1").html, HasSubstr("Ada"));
//         host.settle();  // before asking what the engine was not asked
//         EXPECT_EQ(host.engine.requests.count("GetDataByID"), 1);
//     }
//
// Until `start` a test may prepare the host and the environment. A wait that runs out throws, which fails the test.
// Tear-down finalises the module, and fails the test if a secret was logged, went in a message that the host may log
// or in the container's reply to one, or if a reply was not freed. With HOME_TEST_TRACE set in the environment, all
// messages and log lines are printed.
class PanelTest : public ::testing::Test {
protected:
    PanelTest();
    ~PanelTest() override;
    void TearDown() override;

    // Loads and initialises the module.
    void start(const ::host::StartOptions& options = {});
    // Starts the module if need be, signs in, and waits until what the engine has stored is in the view.
    void openPanel();
    // Has the web service listen for https too, with a certificate that the module alone trusts, and makes that the
    // asset server. Before `start`.
    void serveHttps();
    // Has the engine publish `notifications`, and returns once the module has filed them (see Host::settle).
    void publish(const std::vector<::host::Notification>& notifications);

    // For each run of `xdg-open` so far, its arguments joined by blanks.
    std::vector<std::string> opened() const;
    std::vector<std::string> waitForOpened(size_t count = 1) const;

    virtual ::host::EntryPoints entryPoints();

    TempDir home;
    ::host::Host host;

private:
    const std::string m_outerTempFolder = std::filesystem::temp_directory_path();
    bool m_bStarted = false;
};

// The number of threads in this process. The host's own all exist before a test begins.
size_t threadCount();
// The number of those that have not begun to end. Unlike threadCount, it leaves out a thread that was joined a moment
// ago and that the system still lists, so it may be read at once after a join.
size_t runningThreadCount();

}  // namespace support
