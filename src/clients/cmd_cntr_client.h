#pragma once

#include <string>

#include "applet/external_gateway.h"

namespace RoriZazurOZ {

// The sender of a client's requests.
struct CmdCntrClientInfo {
    std::string id;
    std::string version;
    std::string instanceId;
};

// Talks to the host's command centre, which reaches the suite's other programs. Nothing is sent for an empty message
// name, application name or specifier; the result is then false, zero or empty. Any thread may call.
class CmdCntrClient {
public:
    // `gateway` must outlive the client.
    CmdCntrClient(const ExternalGatewayBase* gateway, CmdCntrClientInfo sender);

    // Asynchronous: true only says that the host was given the message.
    bool sendMessageToCmdCntr(const std::string& name, const std::string& body, const std::string& targetID,
                              const std::string& targetVersion, const std::string& targetInstanceID) const;
    bool sendMessageToTidemill(const std::string& name, const std::string& body) const;
    bool sendMessageToQixLibrary(const std::string& name, const std::string& body) const;
    bool sendMessageToZunkProcess(const std::string& name, const std::string& body) const;
    bool sendBroadcastMessage(const std::string& name, const std::string& body) const;

    std::string getAppPath(const std::string& appName) const;
    bool isAppInstalled(const std::string& appName) const;
    bool isAppRunning(const std::string& appName) const;
    int getProcessId(const std::string& appName) const;

    // An asynchronous launch is true whatever comes of it.
    bool launchApp(const std::string& specifier, bool focus, const std::string& cmdLine, bool isAsync) const;

private:
    MessageObject request(const std::string& name, const std::string& body, bool isAsync) const;
    std::string askAbout(const std::string& appName, const char* question) const;

    const ExternalGatewayBase* m_gateway;
    CmdCntrClientInfo m_sender;
};

}  // namespace RoriZazurOZ
