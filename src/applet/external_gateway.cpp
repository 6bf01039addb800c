#include "applet/external_gateway.h"

#include <memory>

namespace RoriZazurOZ {
namespace {

thread_local int t_hostCallDepth = 0;

struct HostCall {
    HostCall() { ++t_hostCallDepth; }
    ~HostCall() { --t_hostCallDepth; }
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;
};

}  // namespace

bool ExternalGatewayBase::isInsideHostCall() {
    return t_hostCallDepth > 0;
}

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
    const char* const reply = [&] {
        const HostCall call;
        return m_host.sendMessageFn(&outgoing, &freeReply);
    }();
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
