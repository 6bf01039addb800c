// The requests that the core sends to the notification engine, and the documents that the engine sends back.
// Pure functions. A channel is the name of the message in which the answer comes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "notifications/core/notification_document.h"
#include "notifications/core/vocabulary.h"

namespace RoriZazurOZ::engine {

std::string dataByIdRequest(const std::vector<std::string>& ids, const std::string& channel);
// The newest `countLimit` notifications stamped at or before `timestamp`; 0 is no bound.
std::string timelinePageRequest(std::uint64_t timestamp, std::size_t countLimit, const std::string& channel);
// The same for one kind. An error comes back with the kind's key as its context.
std::string kindPageRequest(std::uint64_t timestamp, const std::string& type, const std::string& subType);

inline std::string kindKey(const std::string& type, const std::string& subType) {
    return type + subType;
}

// The ids in a signal whose kinds belong to `list`, in order. None for a text that is no signal.
std::vector<std::string> signalledIds(const std::string& signal, NotificationView list);

// The answer to a page request.
struct Reply {
    // nullopt when the text is not XML.
    static std::optional<Reply> parse(const std::string& text);

    bool saysNoMore() const { return errorCode == "1"; }

    bool isError = false;
    std::optional<std::string> errorCode;
    std::optional<std::string> errorContext;

    bool hasList = false;
    std::vector<NotificationDocument> notifications;
};

// The query for the notification at `index` of a reply, which names it in log lines.
std::string pathOfNotification(std::size_t index);

// The oldest time stamp of a page, from which the next page is asked. Stamps are compared as text. One that is not a
// positive number is passed over: as a bound it would start the paging again from the top.
class OldestStamp {
public:
    void consider(const std::optional<std::string>& timestamp);
    // 0 while there is none.
    std::uint64_t value() const { return m_value; }

private:
    std::string m_text;
    std::uint64_t m_value = 0;
};

}  // namespace RoriZazurOZ::engine
