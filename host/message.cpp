/*
 * Turns the module's C message into a Message, and writes messages and log lines for traces, with
 * bodies and log texts passed through `printable`.
 */
#include "host/message.h"

#include <ostream>

#include "host/secrets.h"

namespace host {

// The integer flags become bools, any nonzero value counting as true.
Message Message::from(const MessageStruct& message) {
    return {
        .name = message.message,
        .body = message.xmlData,
        .targetType = message.targetType,
        .targetId = message.targetID,
        .targetVersion = message.targetVersion,
        .sourceId = message.sourceID,
        .sourceInstanceId = message.sourceInstanceID,
        .isAsync = message.isAsync != 0,
        .mainThread = message.mainThread != 0,
        .enableLog = message.enableLog != 0,
    };
}

std::ostream& operator<<(std::ostream& out, const Message& message) {
    // Without a target id the type stands in: an empty id with type "Core" prints as "Core".
    const std::string& target = message.targetId.empty() ? message.targetType : message.targetId;
    return out << message.sourceId << " -> " << target << ' ' << message.name << ' ' << printable(message.body);
}

std::ostream& operator<<(std::ostream& out, const LogLine& line) {
    return out << '[' << line.level << "] " << line.module << ' ' << line.component << ": " << printable(line.text);
}

}  // namespace host
