#include "applet/process_message_manager.h"

#include <set>
#include <utility>

#include "applet/log.h"
#include "utils/file_utils.h"
#include "utils/held_locks.h"
#include "utils/log.h"
#include "utils/path_utils.h"
#include "utils/xml_parser.h"

namespace RoriZazurOZ {
namespace {

void fillIfEmpty(std::string& text, const std::string& fallback) {
    if (text.empty()) {
        text = fallback;
    }
}

}  // namespace

TavikUtils::Lasting<std::map<std::string, ProcessMessageManager::BodyMapper::ClassData>>
    ProcessMessageManager::mFunctionMapper;
TavikUtils::Lasting<std::map<std::string, ProcessMessageManager::MessageMapper::ClassData>>
    ProcessMessageManager::mFunctionMessageObjectMapper;
TavikUtils::Lasting<std::map<std::string, std::unique_ptr<ProcessMessageManager>>> ProcessMessageManager::mInstances;

std::vector<std::string> ProcessMessageManager::registeredMessageNames() {
    std::set<std::string> names;
    for (const auto& [name, handler] : *mFunctionMapper) {
        names.insert(name);
    }
    for (const auto& [name, handler] : *mFunctionMessageObjectMapper) {
        names.insert(name);
    }
    return {names.begin(), names.end()};
}

int ProcessMessageManager::initialize(const char* argumentsXml, InitializationStructure* host) {
    if (m_gateway.registerHost(host)) {
        TavikUtils::SetLogger(host->logMessageFn, nullptr);
    }

    TavikUtils::XMLParser arguments;
    arguments.initWithXMLString(argumentsXml != nullptr ? argumentsXml : "");
    arguments.stringValueForXQuery("//CommandLineArguments/appletID", m_appletID);
    arguments.stringValueForXQuery("//CommandLineArguments/appletVersion", m_appletVersion);
    arguments.stringValueForXQuery("//CommandLineArguments/appletInstanceID", m_appletInstanceID);
    arguments.stringValueForXQuery("//CommandLineArguments/appletDIR", m_appletDIR);
    m_isHighDPI = arguments.value("//CommandLineArguments/isHighDPI") == "1";
    return 1;
}

int ProcessMessageManager::finalize(const char* /*reason*/) {
    // Emptied first, so that no destructor finds a manager that is going away.
    std::exchange(*mInstances, {});
    return 0;
}

void ProcessMessageManager::disconnectHost() {
    m_gateway.disconnect();
    kLogMessageFnPtr = nullptr;
    TavikUtils::SetLogger(nullptr, nullptr);
}

bool ProcessMessageManager::processMessage(const std::string& name, const std::string& body,
                                           ProcessMessageOutput& output, const MessageObject& message) {
    if (const auto entry = mFunctionMapper->find(name); entry != mFunctionMapper->end()) {
        const auto [handler, object] = entry->second;
        output = ((object != nullptr ? object : this)->*handler)(body);
        return true;
    }
    if (const auto entry = mFunctionMessageObjectMapper->find(name);
        entry != mFunctionMessageObjectMapper->end() && entry->second.object == nullptr) {
        output = (this->*entry->second.function)(message);
        return true;
    }
    HOME_LOG_AS("ProcessMessageManager", Debug, "WARN: %s message is not defined", name.c_str());
    return false;
}

ExternalGatewayBase* ProcessMessageManager::getExternalGateway() {
    return &m_gateway;
}

std::string ProcessMessageManager::sendMessage(MessageObject& message) {
    fillIfEmpty(message.sourceID, m_appletID);
    fillIfEmpty(message.sourceVersion, m_appletVersion);
    fillIfEmpty(message.sourceInstanceID, m_appletInstanceID);
    return m_gateway.sendMessageToHost(message);
}

std::string ProcessMessageManager::sendSyncMessageToCore(const std::string& name, const std::string& body) {
    return sendTo({}, MessageObject(kTargetCore, name, body, /*async=*/false));
}

std::string ProcessMessageManager::sendAsyncMessageToCore(const std::string& name, const std::string& body) {
    return sendTo({}, MessageObject(kTargetCore, name, body, /*async=*/true));
}

std::string ProcessMessageManager::sendSyncMessageToContainer(const std::string& name, const std::string& body) {
    return sendTo({}, MessageObject(kTargetContainer, name, body, /*async=*/false));
}

std::string ProcessMessageManager::sendAsyncMessageToContainer(const std::string& name, const std::string& body) {
    return sendTo({}, MessageObject(kTargetContainer, name, body, /*async=*/true));
}

std::string ProcessMessageManager::sendSyncMessageToApplet(const std::string& targetID,
                                                           const std::string& targetVersion, const std::string& name,
                                                           const std::string& body) {
    return sendTo({targetID, targetVersion}, MessageObject(kTargetApplet, name, body, /*async=*/false));
}

std::string ProcessMessageManager::sendAsyncMessageToApplet(const std::string& targetID,
                                                            const std::string& targetVersion, const std::string& name,
                                                            const std::string& body) {
    return sendTo({targetID, targetVersion}, MessageObject(kTargetApplet, name, body, /*async=*/true));
}

void ProcessMessageManager::postSyncMessageToApplet(const std::string& targetID, const std::string& targetVersion,
                                                    const std::string& name, const std::string& body) {
    MessageObject message(kTargetApplet, name, body, /*async=*/false);
    message.targetID = targetID;
    message.targetVersion = targetVersion;
    fillIfEmpty(message.sourceID, m_appletID);
    fillIfEmpty(message.sourceVersion, m_appletVersion);
    fillIfEmpty(message.sourceInstanceID, m_appletInstanceID);
    m_gateway.post(message);
}

std::string ProcessMessageManager::sendMessageToParent(const MessageObject& message) {
    return sendTo(parent(), message);
}

std::string ProcessMessageManager::sendMessageToParent(const std::string& name, const std::string& body, bool isAsync) {
    return sendMessageToParent(MessageObject(kTargetApplet, name, body, isAsync));
}

std::string ProcessMessageManager::sendTo(AppletAddress target, MessageObject message) {
    message.targetID = std::move(target.id);
    message.targetVersion = std::move(target.version);
    return sendMessage(message);
}

ProcessMessageManager::AppletAddress ProcessMessageManager::parent() {
    if (const TavikUtils::Hold lock(m_parentMutex); !m_parent.id.empty()) {
        return m_parent;
    }

    // Asked without the lock, since the host may call back.
    TavikUtils::XMLParser relation;
    TavikUtils::XMLNode* root = nullptr;
    if (!relation.initWithXMLString(sendSyncMessageToCore("GetAppletRelation", "")) || !relation.getRootNode(root)) {
        return {};
    }
    auto relative = relation.getMapFromNode(root);

    const TavikUtils::Hold lock(m_parentMutex);
    if (m_parent.id.empty()) {
        m_parent = {relative["relative_name"], relative["relative_version"]};
    }
    return m_parent;
}

std::string ProcessMessageManager::getResourceDir() const {
    namespace FileUtils = TavikUtils::FileUtils;

    std::string appletName;
    FileUtils::GetFileNameFromPath(m_appletDIR, appletName);
    std::string bundled = m_appletDIR;
    FileUtils::AppendPath(bundled, appletName + "UI.bundle/Contents/Resources");
    if (FileUtils::PathExists(bundled)) {
        return bundled;
    }
    std::string plain = m_appletDIR;
    FileUtils::AppendPath(plain, "resource");
    return plain;
}

std::unique_ptr<ProcessMessageManager> ProcessMessageManager::createNewInstance() {
    return nullptr;
}

}  // namespace RoriZazurOZ
