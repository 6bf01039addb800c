#include "applet/external_gateway.h"

#include <memory>

namespace RoriZazurOZ {

bool ExternalGatewayBase::registerHost(const InitializationStructure* host) {
    if (host == nullptr) {
        return false;
    }
    m_host = *host;
    return true;
}

std::string ExternalGatewayBase::sendMessage(const MessageObject& message) const {
    if (m_host.sendMessageFn == nullptr || m_bDisconnected) {
        return {};
    }
    const MessageStruct outgoing = message.convertToMessageStruct();
    FreeBufferFn freeReply = nullptr;
    const char* const reply = m_host.sendMessageFn(&outgoing, &freeReply);
    if (reply == nullptr) {
        return {};
    }
    const std::unique_ptr<const void, FreeBufferFn> owner(freeReply != nullptr ? reply : nullptr, freeReply);
    return reply;
}

std::string ExternalGatewayBase::sendMessageToCore(MessageObject& message) const {
    message.targetType = kTargetCore;
    return sendMessage(message);
}

std::string ExternalGatewayBase::sendMessageToProcContainer(MessageObject& message) const {
    message.targetType = kTargetProcess;
    return sendMessage(message);
}

}  // namespace RoriZazurOZ
