#include "support/panel_test.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <utility>

#include "host/scratch_home.h"
#include "support/eventually.h"

namespace support {

namespace fs = std::filesystem;

PanelTest::PanelTest() {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a mere fork would lose the host's threads
    setenv("TMPDIR", home.path().c_str(), 1);        // takes in what the child of a death test leaves behind
    host::isolateUser(home.path());
    host.exportSettings();
    if (std::getenv("HOME_TEST_TRACE") != nullptr) {
        host.traceMessages(std::cerr);
        host.traceLog(std::cerr);
    }
}

PanelTest::~PanelTest() {
    setenv("TMPDIR", m_outerTempFolder.c_str(), 1);
}

void PanelTest::TearDown() {
    host.web.release();
    EXPECT_TRUE(host.stop()) << "finalize failed";
    if (!host.isLeftRunning()) {  // else the module's threads may still be inside calls
        EXPECT_EQ(host.unfreedReplies(), 0);
    }
    for (const char* secret : {host::kAccessToken, host::kProxyPassword}) {
        for (const host::LogLine& line : host.log.all(secret)) {
            ADD_FAILURE() << "a secret was logged after: "
                          << host::printable(line.text.substr(0, line.text.find(secret)));
        }
        // The container's reply is the one that it gives unless a test has hooked the message.
        const auto mayBeLogged = [this, secret](const host::Message& message) {
            const bool inReply = message.targetId == host::applet::kContainer &&
                                 host.container.answer(message).find(secret) != std::string::npos;
            return message.enableLog && (inReply || message.body.find(secret) != std::string::npos);
        };
        for (const host::Message& message : host.messages.all(mayBeLogged)) {
            ADD_FAILURE() << "a secret went in a message, or in its reply, that the host may log: " << message.name;
        }
    }
}

void PanelTest::start(const host::StartOptions& options) {
    host.start(entryPoints(), options);
    m_bStarted = true;
}

void PanelTest::openPanel() {
    if (!m_bStarted) {
        start();
    }
    host.openPanel();
}

// The module's state outlasts `finalize`. CTest gives each test a process; when a whole program is run by hand, the
// later tests get a copy of the file, which the loader takes for another module.
host::EntryPoints PanelTest::entryPoints() {
    static bool bLoadedBefore = false;
    if (!std::exchange(bLoadedBefore, true)) {
        return host::loadModule(HOME_MODULE_PATH);
    }
    const std::string copy = home / "module.so";
    fs::copy_file(HOME_MODULE_PATH, copy);
    return host::loadModule(copy);
}

void PanelTest::serveHttps() {
    host.serveHttps(home / "web-service-root.pem");
}

void PanelTest::publish(const std::vector<::host::Notification>& notifications) {
    host.engine.publish(notifications);
    host.settle();
}

std::vector<std::string> PanelTest::opened() const {
    std::vector<std::string> runs;
    std::istringstream notes(readFile(home / host::kOpenedFile));
    for (std::string line; std::getline(notes, line) && !notes.eof();) {
        runs.push_back(line);
    }
    return runs;
}

std::vector<std::string> PanelTest::waitForOpened(size_t count) const {
    if (!eventually([&] { return opened().size() >= count; })) {
        throw host::Missing("a run of xdg-open");
    }
    return opened();
}

size_t threadCount() {
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/task"), {}));
}

// A thread that has begun to end carries the kernel's flag PF_EXITING from then on, and a join returns only after
// that. The flags are the seventh field after the name, which is in parentheses and may hold any character.
size_t runningThreadCount() {
    constexpr unsigned long kExiting = 0x4;
    size_t running = 0;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream file(task.path() / "stat");
        const std::string stat{std::istreambuf_iterator<char>(file), {}};
        const size_t name = stat.rfind(')');
        if (name == std::string::npos) {
            continue;  // it has gone meanwhile
        }
        std::istringstream fields(stat.substr(name + 1));
        std::string skipped;
        for (int field = 0; field < 6; ++field) {
            fields >> skipped;
        }
        unsigned long flags = 0;
        if (fields >> flags && (flags & kExiting) == 0) {
            ++running;
        }
    }
    return running;
}

}  // namespace support
