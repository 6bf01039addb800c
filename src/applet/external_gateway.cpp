#include "applet/external_gateway.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "applet/generation.h"
#include "utils/held_locks.h"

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

// The asynchronous messages that are still to go out, oldest first. Each receiver has a lane of its own: the messages
// of one lane go out in order and one at a time, so that a host that holds up one receiver's callback does not hold up
// the others. A thread that holds no lock takes the oldest message whose lane is free, sends it and looks again, until
// none is left that it may send. A message to a receiver that shows it is dropped instead if its session has ended by
// the time it takes its lane, so that nothing of that session follows the reset's own messages. The lock is not one of
// the counted ones: it is held only to take a message, add one or mark a lane, never while the host is called.
class Outbox {
public:
    static Outbox& instance() {
        // Never destroyed: module threads may still send while the process exits.
        static Outbox* const outbox = new Outbox;
        return *outbox;
    }

    std::string sendAsync(const ExternalGatewayBase& gateway, const MessageObject& message,
                          std::function<void()> delivered = {}) {
        const Lane lane = laneOf(message);
        const generation::Generation sentFor = generation::ofThisThread();
        const bool locked = TavikUtils::HeldLocks::count() > 0;
        bool sendsNow = false;
        bool dropped = false;
        {
            const std::scoped_lock lock(m_lock);
            if (locked || !m_entries.empty() || isBusy(lane)) {
                m_entries.push_back({&gateway, message, lane, sentFor, std::move(delivered)});
                if (locked) {
                    return {};
                }
            } else if (generation::isStale(message, sentFor)) {
                dropped = true;
            } else {
                m_busyLanes.push_back(lane);
                sendsNow = true;
            }
        }
        if (dropped && delivered) {
            delivered();
        }
        std::string reply;
        if (sendsNow) {
            reply = sendOn(lane, gateway, message, delivered);
        }
        sendEntries();
        return reply;
    }

    // Called with no lock held.
    void sendEntries() noexcept {
        std::unique_lock lock(m_lock);
        for (;;) {
            const auto next =
                std::ranges::find_if(m_entries, [this](const Entry& entry) { return !isBusy(entry.lane); });
            if (next == m_entries.end()) {
                return;
            }
            Entry entry = std::move(*next);
            m_entries.erase(next);
            if (generation::isStale(entry.message, entry.sentFor)) {
                if (entry.delivered) {
                    lock.unlock();
                    entry.delivered();
                    lock.lock();
                }
                continue;
            }
            m_busyLanes.push_back(entry.lane);
            lock.unlock();
            sendOn(entry.lane, *entry.gateway, entry.message, entry.delivered);
            lock.lock();
        }
    }

private:
    // A receiver, by a digest of its ids. Two receivers that share one only share a lane, and keep their order.
    using Lane = std::size_t;

    struct Entry {
        const ExternalGatewayBase* gateway;
        MessageObject message;
        Lane lane;
        generation::Generation sentFor;
        std::function<void()> delivered;  // may be empty
    };

    static Lane laneOf(const MessageObject& message) {
        const std::hash<std::string> digest;
        return digest(message.targetType) * 31 + digest(message.targetID);
    }

    // Needs m_lock.
    bool isBusy(Lane lane) const { return std::ranges::find(m_busyLanes, lane) != m_busyLanes.end(); }

    // Sends on a lane that the caller has marked busy, frees it again, then tells `delivered`.
    std::string sendOn(Lane lane, const ExternalGatewayBase& gateway, const MessageObject& message,
                       const std::function<void()>& delivered) {
        std::string reply;
        try {
            reply = gateway.deliver(message);
        } catch (...) {  // NOLINT(bugprone-empty-catch): the message is lost, not its lane
        }
        {
            const std::scoped_lock lock(m_lock);
            m_busyLanes.erase(std::ranges::find(m_busyLanes, lane));
        }
        if (delivered) {
            delivered();
        }
        return reply;
    }

    std::mutex m_lock;
    std::deque<Entry> m_entries;    // guarded by m_lock
    std::vector<Lane> m_busyLanes;  // guarded by m_lock; a thread is sending on each, a few at most
};

bool ExternalGatewayBase::isInsideHostCall() {
    return t_hostCallDepth > 0;
}

void ExternalGatewayBase::sendQueued() {
    if (TavikUtils::HeldLocks::count() == 0) {
        Outbox::instance().sendEntries();
    }
}

bool ExternalGatewayBase::registerHost(const InitializationStructure* host) {
    if (host == nullptr) {
        return false;
    }
    TavikUtils::HeldLocks::setReleaseHook(+[] { Outbox::instance().sendEntries(); });
    m_host = *host;
    return true;
}

std::string ExternalGatewayBase::sendMessage(const MessageObject& message) const {
    if (m_host.sendMessageFn == nullptr || m_bDisconnected) {
        return {};
    }
#ifndef NDEBUG
    if (const int held = TavikUtils::HeldLocks::count(); held > 0 && !message.isAsync) {
        std::fprintf(stderr, "RoriZazurOZ: \"%s\" would be sent to the host with %d of the module's locks held\n",
                     message.message.c_str(), held);
        std::abort();
    }
#endif
    if (message.isAsync) {
        return Outbox::instance().sendAsync(*this, message);
    }
    // A question goes out at once, never behind another thread's messages, since the host may be waiting for one of
    // them before it answers. What this thread queued before goes first.
    sendQueued();
    if (generation::isStale(message, generation::ofThisThread())) {
        return {};
    }
    return deliver(message);
}

void ExternalGatewayBase::post(const MessageObject& message, std::function<void()> delivered) const {
    if (m_host.sendMessageFn != nullptr && !m_bDisconnected) {
        Outbox::instance().sendAsync(*this, message, std::move(delivered));
    } else if (delivered) {
        delivered();
    }
}

std::string ExternalGatewayBase::deliver(const MessageObject& message) const {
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
