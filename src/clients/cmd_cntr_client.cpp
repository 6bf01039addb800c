#include "clients/cmd_cntr_client.h"

#include <utility>

#include "utils/string_conversions.h"
#include "utils/xml_builder.h"

namespace RoriZazurOZ {
namespace {

// The command centre spells flags as digits.
constexpr const char* kYes = "1";
constexpr const char* kNo = "0";

}  // namespace

CmdCntrClient::CmdCntrClient(const ExternalGatewayBase* gateway, CmdCntrClientInfo sender)
    : m_gateway(gateway), m_sender(std::move(sender)) {}

bool CmdCntrClient::sendMessageToCmdCntr(const std::string& name, const std::string& body, const std::string& targetID,
                                         const std::string& targetVersion, const std::string& targetInstanceID) const {
    if (name.empty()) {
        return false;
    }
    MessageObject message = request(name, body, /*isAsync=*/true);
    message.targetID = targetID;
    message.targetVersion = targetVersion;
    message.targetInstanceID = targetInstanceID;
    m_gateway->sendMessage(message);
    return true;
}

bool CmdCntrClient::sendMessageToTidemill(const std::string& name, const std::string& body) const {
    return sendMessageToCmdCntr(name, body, "VUNT", "", "");
}

bool CmdCntrClient::sendMessageToQixLibrary(const std::string& name, const std::string& body) const {
    return sendMessageToCmdCntr(name, body, "LIBS", "", "");
}

bool CmdCntrClient::sendMessageToZunkProcess(const std::string& name, const std::string& body) const {
    return sendMessageToCmdCntr(name, body, "DRAV", "", "");
}

bool CmdCntrClient::sendBroadcastMessage(const std::string& name, const std::string& body) const {
    return sendMessageToCmdCntr(name, body, "Broadcast", "", "");
}

std::string CmdCntrClient::getAppPath(const std::string& appName) const {
    return askAbout(appName, "getAppPath");
}

bool CmdCntrClient::isAppInstalled(const std::string& appName) const {
    return askAbout(appName, "isAppInstalled") == kYes;
}

bool CmdCntrClient::isAppRunning(const std::string& appName) const {
    return askAbout(appName, "isAppRunning") == kYes;
}

int CmdCntrClient::getProcessId(const std::string& appName) const {
    return StringUtils::NativeStringToInt(askAbout(appName, "getProcessId"));
}

bool CmdCntrClient::launchApp(const std::string& specifier, bool focus, const std::string& cmdLine,
                              bool isAsync) const {
    if (specifier.empty()) {
        return false;
    }
    TavikUtils::XMLBuilder body("xmlData");
    body.root().add("specifier", specifier).add("focus", focus ? kYes : kNo).add("cmdLine", cmdLine);
    const std::string reply = m_gateway->sendMessage(request("launchApp", body.str(), isAsync));
    return isAsync || reply == kYes;
}

MessageObject CmdCntrClient::request(const std::string& name, const std::string& body, bool isAsync) const {
    MessageObject message(kTargetCommandCentre, name, body, isAsync);
    message.setSender(m_sender.id, m_sender.version, m_sender.instanceId);
    return message;
}

std::string CmdCntrClient::askAbout(const std::string& appName, const char* question) const {
    return appName.empty() ? std::string() : m_gateway->sendMessage(request(question, appName, /*isAsync=*/false));
}

}  // namespace RoriZazurOZ
