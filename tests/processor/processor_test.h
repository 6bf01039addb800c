#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/eventually.h"
#include "support/panel_test.h"
#include "support/samples.h"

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

    size_t m_hostThreads = 0;
};

}  // namespace processor_test
