#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/eventually.h"
#include "support/panel_test.h"

namespace processor_test {

inline constexpr const char* kSuccess = "Success";
inline constexpr const char* kFailure = "Failure";

// A timeline entry with a toast. `onClick` holds the members that say what a click on the toast does.
inline host::Notification entry(const std::string& id, const std::string& onClick = "") {
    return {.id = id,
            .type = "com.velto.vosk.generic.v1",
            .subType = "news",
            .payload = R"({"timeline": {"content": "Hello"}, "ostray": {"title": "News", "message": ")" + id +
                       R"(", "onOSTrayClick": {)" + onClick + "}}}"};
}

inline host::Notification invitation(const std::string& id) {
    return {.id = id,
            .type = "com.velto.galvoro.v1",
            .subType = "invitation.coown.project",
            .payload = R"({"user": {"firstName": "Ann", "url": "https://people.example/ann"}})"};
}

// A timeline entry whose thumbnail the job pool downloads.
inline host::Notification assetComment(const std::string& id) {
    return {.id = id,
            .type = "com.velto.hailvane.v1",
            .subType = "notification.asset.comment",
            .payload = R"({"comment": "Nice", "asset": {"url": "https://files.example/?location=/us1/)" + id + "\"}}"};
}

// The names of the journal's messages that are among `wanted`, in order of arrival.
inline std::vector<std::string> among(const host::Journal<host::Message>& journal,
                                      std::initializer_list<std::string_view> wanted) {
    return journal.each(&host::Message::name, [&](const host::Message& message) {
        return std::ranges::find(wanted, message.name) != wanted.end();
    });
}

class ProcessorTest : public support::PanelTest {
protected:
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

    const size_t m_hostThreads = support::threadCount();
};

}  // namespace processor_test
