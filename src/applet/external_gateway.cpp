#include "applet/external_gateway.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "applet/generation.h"
#include "platform/thread_end.h"
#include "utils/held_locks.h"
#include "utils/process_end.h"
#include "utils/scope_exit.h"

namespace RoriZazurOZ {
// The asynchronous messages that are still to go out. Each receiver has a lane of its own: the messages of one lane go
// out in order and one at a time, so that a host that holds up one receiver's callback does not hold up the others. A
// thread that holds no lock takes the oldest message of a lane that is free, sends it and looks again, until none is
// left that it may send; taking one costs the same however many wait. A message to a receiver that shows it is dropped
// instead if its session has ended by the time it takes its lane, so that nothing of that session follows the reset's
// own messages. The lock is not one of the counted ones: it is held only to take a message, add one or mark a lane,
// never while the host is called.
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
        const bool locked = !TavikUtils::HeldLocks::mayCallHost();
        bool sendsNow = false;
        bool dropped = false;
        {
            const std::scoped_lock lock(m_lock);
            LaneQueue& queue = m_lanes[lane];
            if (locked || m_queued > 0 || queue.busy) {
                queue.entries.push_back({&gateway, message, sentFor, std::move(delivered), m_nextSequence++});
                ++m_queued;
                if (!queue.busy && queue.entries.size() == 1) {
                    m_ready.push_back(lane);
                }
                if (locked) {
                    t_bLeftQueued = true;
                    return {};
                }
            } else if (generation::isStale(message, sentFor)) {
                dropped = true;
            } else {
                queue.busy = true;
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

    // Called with no lock held. A thread of the host sends what was queued when it began, and a few more; what other
    // threads queue after that is left to the sender, so that they cannot keep it for as long as they go on.
    void sendEntries() {
        t_bLeftQueued = false;
        std::unique_lock lock(m_lock);
        const std::uint64_t ownLimit = m_nextSequence + kOthersShare;
        while (!m_ready.empty()) {
            const Lane lane = m_ready.front();
            LaneQueue& queue = m_lanes[lane];
            if (t_isSender && queue.entries.front().sequence >= m_senderLimit) {
                m_ready.pop_front();
                m_parked.push_back(lane);  // until `joinSender` has joined this sender
                continue;
            }
            if (!t_isSender && queue.entries.front().sequence >= ownLimit && handToSender(lock)) {
                return;
            }
            m_ready.pop_front();
            Entry entry = std::move(queue.entries.front());
            queue.entries.pop_front();
            --m_queued;
            if (generation::isStale(entry.message, entry.sentFor)) {
                makeReady(lane, queue);
                if (entry.delivered) {
                    lock.unlock();
                    entry.delivered();
                    lock.lock();
                }
                continue;
            }
            queue.busy = true;
            lock.unlock();
            sendOn(lane, *entry.gateway, entry.message, entry.delivered);
            lock.lock();
        }
    }

    // For a thread that must not call the host: leaves what is free to go to the sender, if this thread queued some of
    // it and could not send it. Calls no host; throws nothing.
    void handReadyToSender() {
        if (!std::exchange(t_bLeftQueued, false)) {
            return;
        }
        try {
            std::unique_lock lock(m_lock);
            if (!m_ready.empty()) {
                handToSender(lock);
            }
        } catch (...) {  // the next thread that sends takes it up
            platform::thread_end::rethrowIfEnding();
        }
    }

    // Waits for the module's own sender to send what was queued until now; the lanes whose next message was queued
    // later it leaves, and a new sender takes them up once this one has been joined, so that threads that go on
    // queueing cannot keep the join.
    void joinSender() {
        std::thread sender;
        {
            const std::scoped_lock lock(m_lock);
            m_senderLimit = std::min(m_senderLimit, m_nextSequence);
            ++m_joins;
            sender = std::move(m_sender);
        }
        // At the end of the process a sender that is inside a call to the host is left to it.
        TavikUtils::process_end::join(sender);
        std::unique_lock lock(m_lock);
        if (--m_joins == 0) {
            m_senderLimit = UINT64_MAX;
            m_ready.insert(m_ready.end(), m_parked.begin(), m_parked.end());
            m_parked.clear();
            if (!m_ready.empty()) {
                handToSender(lock);
            }
        }
    }

private:
    // A receiver, by a digest of its ids. Two receivers that share one only share a lane, and keep their order.
    using Lane = std::size_t;

    struct Entry {
        const ExternalGatewayBase* gateway;
        MessageObject message;
        generation::Generation sentFor;
        std::function<void()> delivered;  // may be empty
        std::uint64_t sequence;
    };

    struct LaneQueue {
        std::deque<Entry> entries;  // oldest first
        bool busy = false;          // a thread is sending on it
    };

    // How many messages that other threads queue after a thread began to send it still sends for them.
    static constexpr std::uint64_t kOthersShare = 64;

    // Needs m_lock. A lane that is free and has messages waits in m_ready, or in m_parked while a join holds it, once.
    void makeReady(Lane lane, const LaneQueue& queue) {
        if (!queue.busy && !queue.entries.empty()) {
            m_ready.push_back(lane);
        }
    }

    // The sender ends once it finds nothing free that it may send; since it decides so under m_lock, it cannot miss
    // what a thread hands it meanwhile, and it calls nothing after that, so the next start may join it at once. Needs
    // m_lock, which it may let go of and take again; false if no sender could be started.
    bool handToSender(std::unique_lock<std::mutex>& lock) {
        if (m_bSenderRunning) {
            return true;
        }
        std::thread ended;
        try {
            ended = std::exchange(m_sender, TavikUtils::process_end::spawn([this] { runAsSender(); }));
        } catch (const std::system_error&) {
            return false;
        }
        m_bSenderRunning = true;
        lock.unlock();
        TavikUtils::process_end::join(ended);
        lock.lock();
        return true;
    }

    void runAsSender() {
        t_isSender = true;
        // A sender that the host ends inside a call lets the next thread that has a share to hand over start another.
        TavikUtils::ScopeExit ending([this] {
            const std::scoped_lock lock(m_lock);
            m_bSenderRunning = false;
        });
        for (;;) {
            sendEntries();
            const std::scoped_lock lock(m_lock);
            if (m_ready.empty()) {
                m_bSenderRunning = false;
                ending.dismiss();
                return;
            }
        }
    }

    static Lane laneOf(const MessageObject& message) {
        const std::hash<std::string> digest;
        return digest(message.targetType) * 31 + digest(message.targetID);
    }

    // Sends on a lane that the caller has marked busy, frees it again, then tells `delivered`: both also when the host
    // ends the thread inside the call, so that the lane and the poster go on.
    std::string sendOn(Lane lane, const ExternalGatewayBase& gateway, const MessageObject& message,
                       const std::function<void()>& delivered) {
        const TavikUtils::ScopeExit tell([&] {
            if (delivered) {
                delivered();
            }
        });
        const LaneRelease release(*this, lane);
        try {
            return gateway.deliver(message);
        } catch (...) {  // the message is lost, not its lane
            platform::thread_end::rethrowIfEnding();
        }
        return {};
    }

    class LaneRelease {
    public:
        LaneRelease(Outbox& outbox, Lane lane) : m_outbox(outbox), m_lane(lane) {}
        ~LaneRelease() {
            const std::scoped_lock lock(m_outbox.m_lock);
            LaneQueue& queue = m_outbox.m_lanes[m_lane];
            queue.busy = false;
            m_outbox.makeReady(m_lane, queue);
        }
        LaneRelease(const LaneRelease&) = delete;
        LaneRelease& operator=(const LaneRelease&) = delete;

    private:
        Outbox& m_outbox;
        Lane m_lane;
    };

    static inline thread_local bool t_isSender = false;
    // This thread queued a message while it could not call the host, and has not sent what was queued since.
    static inline thread_local bool t_bLeftQueued = false;

    std::mutex m_lock;
    std::unordered_map<Lane, LaneQueue> m_lanes;  // guarded by m_lock; a few receivers
    std::deque<Lane> m_ready;                     // guarded by m_lock; free lanes with messages, oldest first
    std::vector<Lane> m_parked;                   // guarded by m_lock; those that a join holds back from the sender
    std::size_t m_queued = 0;                     // guarded by m_lock; messages in all lanes
    std::uint64_t m_nextSequence = 0;             // guarded by m_lock; that of the next message queued
    std::thread m_sender;                         // guarded by m_lock; the latest, running or ended
    bool m_bSenderRunning = false;                // guarded by m_lock; m_sender has not yet found nothing to send
    // guarded by m_lock; while `joinSender` waits, the sender sends only what was queued before it began
    std::uint64_t m_senderLimit = UINT64_MAX;
    int m_joins = 0;  // guarded by m_lock; `joinSender` calls under way
};

void ExternalGatewayBase::joinSender() {
    Outbox::instance().joinSender();
}

bool ExternalGatewayBase::isInsideHostCall() {
    return TavikUtils::process_end::isInsideHostCall();
}

void ExternalGatewayBase::sendQueued() {
    if (TavikUtils::HeldLocks::mayCallHost()) {
        Outbox::instance().sendEntries();
    }
}

bool ExternalGatewayBase::registerHost(const InitializationStructure* host) {
    if (host == nullptr) {
        return false;
    }
    TavikUtils::HeldLocks::setReleaseHooks(
        +[] { Outbox::instance().sendEntries(); }, +[] { Outbox::instance().handReadyToSender(); });
    m_host = *host;
    return true;
}

std::string ExternalGatewayBase::sendMessage(const MessageObject& message) const {
    if (m_host.sendMessageFn == nullptr || m_bDisconnected) {
        return {};
    }
#ifndef NDEBUG
    if (!TavikUtils::HeldLocks::mayCallHost() && !message.isAsync) {
        std::fprintf(stderr,
                     "RoriZazurOZ: \"%s\" would be sent to the host with %d of the module's locks held, or where "
                     "it must not call the host\n",
                     message.message.c_str(), TavikUtils::HeldLocks::count());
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
    // Once the process is ending no call is made, and a thread whose call returns then goes no further. The reply is
    // freed by the host's own function, inside the same call: the host may end the thread in either.
    TavikUtils::process_end::HostCall call;
    if (!call) {
        return {};
    }
    std::string copy;
    try {
        FreeBufferFn freeReply = nullptr;
        if (const char* const reply = m_host.sendMessageFn(&outgoing, &freeReply); reply != nullptr) {
            try {
                copy = reply;
            } catch (...) {
                platform::thread_end::rethrowIfEnding();
                if (freeReply != nullptr) {
                    freeReply(reply);
                }
                throw;
            }
            if (freeReply != nullptr) {
                freeReply(reply);
            }
        }
        call.returned();
    } catch (...) {
        platform::thread_end::rethrowIfEnding();
        throw;
    }
    return copy;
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
