#include "clients/container_client.h"

#include <utility>

#include "clients/record_form.h"
#include "utils/string_conversions.h"
#include "utils/xml_builder.h"
#include "utils/xml_parser.h"

namespace RoriZazurOZ {
namespace {

constexpr RecordField<KyrJumpUrlData> kJumpFields[] = {
    field<&KyrJumpUrlData::clientId>("clientId"),
    field<&KyrJumpUrlData::redirectURI>("redirectURI"),
    field<&KyrJumpUrlData::scope>("scope"),
    field<&KyrJumpUrlData::responseType>("responseType"),
    field<&KyrJumpUrlData::proxyUserName>("proxyUserName"),
    field<&KyrJumpUrlData::proxyPassword>("proxyPassword"),
    field<&KyrJumpUrlData::errorHandlingEnabled>("errorHandlingEnabled"),
};

std::string jumpUrlDataToXml(const KyrJumpUrlData& jump) {
    return RecordForm<KyrJumpUrlData>{"JumpUrlData", kJumpFields}.write(jump);
}

std::string selfUpdateDataToXml(const SelfUpdateData& update) {
    TavikUtils::XMLBuilder document("SelfUpdateData");
    const TavikUtils::XMLElement arguments = document.root().child("arguments");
    for (const auto& [key, value] : update.arguments) {
        arguments.child("argument").add("key", key).add("value", value);
    }
    return document.str();
}

bool parseProxyCredentialsXml(ProxyCredentials& credentials, const std::string& xml) {
    TavikUtils::XMLParser document;
    if (!document.initWithXMLString(xml)) {
        return false;
    }
    document.stringValueForXQuery("/proxy-preferences/proxy-user", credentials.userName);
    document.stringValueForXQuery("/proxy-preferences/proxy-password", credentials.password);
    return true;
}

}  // namespace

ContainerClient::ContainerClient(ContainerClientInfo info, const ExternalGatewayBase* gateway)
    : m_info(std::move(info)), m_gateway(gateway) {}

std::string ContainerClient::sendMessageFromClient(const std::string& message, const std::string& body, bool isAsync,
                                                   bool mainThread) const {
    return deliver(message, body, isAsync, mainThread, true);
}

std::string ContainerClient::deliver(const std::string& message, const std::string& body, bool isAsync, bool mainThread,
                                     bool mayBeLogged) const {
    MessageObject request = MessageObject::forApplet(m_info.targetID, m_info.targetVersion, message, body);
    request.setSender(m_info.sourceID, m_info.sourceVersion, m_info.sourceInstanceID);
    request.isAsync = isAsync;
    request.mainThread = mainThread;
    request.enableLog = mayBeLogged;
    return m_gateway->sendMessageToHost(request);
}

void ContainerClient::fillClientInfo(ActionReceiverClientInfo& receiver) const {
    receiver = {m_info.sourceID, m_info.sourceVersion, m_info.sourceInstanceID};
}

bool ContainerClient::doSelfUpdate(const SelfUpdateData& update) const {
    return ask("DoSelfUpdate", Mode::Sync, selfUpdateDataToXml(update));
}

// A jump that carries the proxy password is not for the host's log.
int ContainerClient::openKyrJumpUrl(const KyrJumpUrlData& jump) const {
    return StringUtils::NativeStringToInt(
        deliver("OpenKyrJumpURL", jumpUrlDataToXml(jump), false, false, jump.proxyPassword.empty()));
}

// The replies of these two carry the access token and the proxy password, which are not for the host's log.
bool ContainerClient::getProfileDataXml(std::string& profileXml) const {
    profileXml = deliver("GetUserProfileXml", "", false, false, false);
    return !profileXml.empty();
}

bool ContainerClient::getProxyCredentials(ProxyCredentials& credentials) const {
    const std::string reply = deliver("GetProxyCredentials", kNoArguments, false, false, false);
    return !reply.empty() && parseProxyCredentialsXml(credentials, reply);
}

std::string ContainerClient::send(const char* message, Mode mode, const std::string& body) const {
    return sendMessageFromClient(message, body, mode != Mode::Sync, mode == Mode::AsyncOnMainThread);
}

bool ContainerClient::ask(const char* message, Mode mode, const std::string& body) const {
    return send(message, mode, body) == "true";
}

}  // namespace RoriZazurOZ
