#pragma once

#include <atomic>
#include <string>

#include "applet/host_api.h"
#include "applet/message_object.h"

namespace RoriZazurOZ {

// The way out to the host. It is registered once, before anything is sent; after that any thread may send.
//
// Every send, an asynchronous one too, blocks until the host's callback returns, and yields a copy of the reply: the
// empty text when there is no callback or no reply. The sender ids go out as the caller set them.
class ExternalGatewayBase {
public:
    // Copies the callbacks. False for null.
    bool registerHost(const InitializationStructure* host);
    // From now on there is no callback. Any thread may call it; a send already under way is not waited for.
    void disconnect() { m_bDisconnected = true; }

    std::string sendMessage(const MessageObject& message) const;
    // Whether the calling thread is inside one of the host's callbacks, where the host may have called the module
    // again. Such a thread may hold any of the module's locks further up its stack.
    static bool isInsideHostCall();
    std::string sendMessageToHost(const MessageObject& message) const { return sendMessage(message); }

    // These set the target type of the caller's message first.
    std::string sendMessageToCore(MessageObject& message) const;
    std::string sendMessageToProcContainer(MessageObject& message) const;

private:
    InitializationStructure m_host{};
    std::atomic<bool> m_bDisconnected = false;
};

}  // namespace RoriZazurOZ
