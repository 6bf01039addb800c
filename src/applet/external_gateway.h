#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "applet/host_api.h"
#include "applet/message_object.h"

namespace RoriZazurOZ {

// The way out to the host. It is registered once, before anything is sent; after that any thread may send.
//
// No call to the host is made while the calling thread holds one of the module's locks (utils/held_locks.h), and no
// thread ever waits for another to send:
//   - The asynchronous messages to one receiver go out in the order in which the module sent them, one at a time. A
//     thread that holds no lock sends its message at once when nothing is queued and no other thread is sending to
//     that receiver, and yields a copy of the reply (empty when there is no callback or no reply). Otherwise the
//     message is queued and the reply is empty: a thread that holds a lock sends the queue once it has let go of its
//     last lock, and any other thread that is free sends what it may at once. A host that holds up one receiver's
//     callback holds up only the messages queued for that receiver.
//   - A synchronous message, a question, goes out at once, after what is queued if the thread is free to send it,
//     and yields the reply. Its sender must hold no lock; debug builds end the process when it does.
//   - A message to a receiver that shows it to the user is dropped, queued or not, once the session that the sending
//     thread works for has ended (applet/generation.h).
// The sender ids go out as the caller set them.
class ExternalGatewayBase {
public:
    // Copies the callbacks. False for null.
    bool registerHost(const InitializationStructure* host);
    // From now on there is no callback, and what is queued is dropped. Any thread may call it; a send already under
    // way is not waited for.
    void disconnect() { m_bDisconnected = true; }

    std::string sendMessage(const MessageObject& message) const;
    // Sends a message whose reply the module does not need, as if it were asynchronous, whatever its flag says: from a
    // thread that holds a lock it goes out once that thread has let go of its last one, in order with the rest.
    // `delivered`, if given, runs once the host has returned from the message, or once it is clear that the message
    // will never reach the host, on whichever thread sent it and with none of the module's locks held. Until then a
    // question to the same receiver may overtake the message, so a reader of what the host holds must allow for it.
    void post(const MessageObject& message, std::function<void()> delivered = {}) const;
    std::string sendMessageToHost(const MessageObject& message) const { return sendMessage(message); }

    // These set the target type of the caller's message first.
    std::string sendMessageToCore(MessageObject& message) const;
    std::string sendMessageToProcContainer(MessageObject& message) const;

    // Sends what is queued and free to go, unless this thread holds a lock.
    static void sendQueued();
    // Waits for the module's own sender, which sends what threads of the host left over once they had sent their
    // share, to send what was queued before the call; what other threads queue meanwhile goes out after the call has
    // returned, so that they cannot keep it. For `finalize` from a thread of the host and for the end of the process.
    static void joinSender();

    // Whether the calling thread is inside one of the host's callbacks, where the host may have called the module
    // again.
    static bool isInsideHostCall();

private:
    friend class Outbox;
    std::string deliver(const MessageObject& message) const;

    InitializationStructure m_host{};
    std::atomic<bool> m_bDisconnected = false;
};

}  // namespace RoriZazurOZ
