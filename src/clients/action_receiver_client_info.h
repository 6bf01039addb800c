#pragma once

#include <string>

namespace RoriZazurOZ {

// The applet that is sent a record's `onActionMessage` when the user acts on it.
struct ActionReceiverClientInfo {
    std::string id;
    std::string version;
    std::string instanceId;

    bool operator==(const ActionReceiverClientInfo&) const = default;
};

}  // namespace RoriZazurOZ
