#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "applet/external_gateway.h"
#include "applet/host_api.h"
#include "applet/message_object.h"

namespace RoriZazurOZ {

// The least of a host: it keeps what it is sent and gives one fixed reply. One at a time, on one thread.
struct RecordingHost {
    RecordingHost();
    // Fails the test unless every reply was freed.
    ~RecordingHost();

    InitializationStructure callbacks{};
    ExternalGatewayBase gateway;  // registered with `callbacks`

    std::optional<std::string> reply;  // none is a null reply
    std::vector<MessageObject> received;
    std::vector<std::string> log;  // the module's own lines, as "level [component] text"
    int unfreedReplies = 0;
};

// Strips the layout of a pretty-printed document and spells every empty element <a/>.
std::string compact(const std::string& xml);

void PrintTo(const MessageObject& message, std::ostream* out);

}  // namespace RoriZazurOZ
