#pragma once

#include <string>

#include "applet/host_api.h"

namespace RoriZazurOZ {

// One message, in either direction, with texts of its own. The fields are those of MessageStruct.
struct MessageObject {
    MessageObject() = default;
    // An outgoing message, still without target and sender ids. `type` is one of the kTarget constants.
    MessageObject(const char* type, std::string name, std::string body, bool async);
    // `source` must pass IsValidMessageStruct.
    explicit MessageObject(const MessageStruct& source);
    // Reads a <command> document. What is missing or unreadable keeps its default, and so does `isMsgExternal`.
    explicit MessageObject(const std::string& commandXml);

    // A synchronous message for an applet, without a sender.
    static MessageObject forApplet(std::string id, std::string version, std::string name, std::string body);
    void setSender(std::string id, std::string version, std::string instanceID);

    // True when `source` and all its required texts are non-null.
    static bool IsValidMessageStruct(const MessageStruct* source);

    // The result points into this object, which must stay alive and unchanged while it is in use.
    MessageStruct convertToMessageStruct() const;
    // The <command> document. A well-formed body is embedded as an element, any other as text.
    std::string ConvertToXMLString() const;

    bool operator==(const MessageObject&) const = default;

    std::string targetType = "Invalid";
    std::string targetID;
    std::string targetVersion;
    std::string targetInstanceID;
    std::string sourceID;
    std::string sourceVersion;
    std::string sourceInstanceID;
    std::string requestID;
    std::string message;
    std::string xmlData;
    bool isAsync = false;
    bool enableLog = true;
    bool mainThread = false;
    bool isMsgExternal = false;
};

// The kinds of receiver that the host routes to.
inline constexpr const char* kTargetCore = "Core";
inline constexpr const char* kTargetApplet = "Applet";
inline constexpr const char* kTargetContainer = "Container";
inline constexpr const char* kTargetCommandCentre = "CmdCtr";
inline constexpr const char* kTargetProcess = "ProcessExe";

}  // namespace RoriZazurOZ
