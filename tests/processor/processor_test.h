#pragma once

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/eventually.h"
#include "support/panel_test.h"
#include "support/samples.h"
#include "support/watchdog.h"

namespace processor_test {

using namespace samples;

inline constexpr const char* kSuccess = "Success";
inline constexpr const char* kFailure = "Failure";

// The names of the journal's messages that are among `wanted`, in order of arrival.
inline std::vector<std::string> among(const host::Journal<host::Message>& journal,
                                      std::initializer_list<std::string_view> wanted) {
    return journal.each(&host::Message::name, [&](const host::Message& message) {
        return std::ranges::find(wanted, message.name) != wanted.end();
    });
}

// How long a whole sign-in or `finalize` may take before a watchdog takes it for a deadlock.
inline constexpr std::chrono::milliseconds kSessionBound{30000};

class ProcessorTest : public support::PanelTest {
protected:
    // With `bHttps`, the web service serves https as well, as the thumbnails' look-ups need.
    explicit ProcessorTest(bool bHttps = false) {
        if (bHttps) {
            serveHttps();
        }
        m_hostThreads = support::threadCount();
    }

    size_t loads() const { return host.view.messages.count("InitLocale"); }

    // The folder that the latest load made.
    std::string downloadFolder() const {
        const std::string prefix = "Creating download folder : ";
        return host.log.last(prefix).text.substr(prefix.size());
    }

    // The system may list a joined thread for a moment longer.
    bool moduleThreadsEnd() const {
        return support::eventually([&] { return support::threadCount() == m_hostThreads; });
    }

    // After the host has been at the module from several threads: a sign-in still shows a delivered entry, and
    // `finalize` leaves no thread of the module. A deadlock there ends the process through `watchdog`.
    void expectASessionAndAStopStillWork(support::Watchdog& watchdog, const std::string& after) {
        watchdog.call("the sign-in " + after, kSessionBound, [&] {
            host.openPanel();
            host.engine.publish(samples::entry("after"));
            return host.view.timeline.waitFor("after");
        });
        EXPECT_TRUE(watchdog.call("finalize", kSessionBound, [&] { return host.stop(); }));
        watchdog.end();
        EXPECT_TRUE(moduleThreadsEnd());
    }

    size_t m_hostThreads = 0;
};

}  // namespace processor_test
