#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/journal.h"
#include "host/message.h"
#include "host/module.h"
#include "host/notification.h"
#include "host/notification_store.h"

namespace host {

// A request of the module to the engine. Its key in a journal is its action or the channel of its answer.
struct EngineRequest {
    std::string action;  // "RegisterObservers", "GetDataByID", "GetDataByTime" or "UpdateServerNotification"
    std::string channel;
    Xml xml;  // the whole NEMessage element

    bool matches(const std::string& key) const { return action == key || channel == key; }
};

// The notification engine. Thread-safe. An answer is worked out when its request arrives; answers and signals reach
// the module later, in order, from the engine's own thread.
//
// Notifications without a time stamp get rising stamps from an hour and a half ago, which read "1 hr ago".
class Engine {
public:
    explicit Engine(ModuleLink& link);
    ~Engine();

    // Holds notifications for the module to fetch, without telling it.
    void store(const Notification& notification) { store(std::vector{notification}); }
    void store(std::vector<Notification> notifications);
    // Stores and signals them. Those of one list then reach the module in one document.
    void publish(const Notification& notification) { publish(std::vector{notification}); }
    void publish(const std::vector<Notification>& notifications);
    // Forgets all notifications, as for another user.
    void clear();
    // Signals `marker` as it would a stored notification, but keeps it only until the module has fetched it by its id:
    // no page by time holds it, and neither its fetch nor its signal and answer are journaled or counted as traffic.
    void signalMarker(Notification marker);

    // These go straight to the module on the calling thread, store nothing and return the module's reply.
    std::string deliver(std::vector<Notification> notifications, const std::string& name = channel::kTimelineData);
    std::string deliverRaw(const std::string& document, const std::string& name = channel::kTimelineData);
    std::string sendServerTime(int64_t timestamp);

    // From when `hold` returns until `release`, answers and signals pile up undelivered.
    void hold();
    void release();
    // Waits until all are delivered, also the answers to requests that they cause. Throws Missing after kWaitLimit.
    void waitUntilIdle();

    // How many pages of a single kind have been asked for so far, and a wait for that number.
    size_t kindQueries() const;
    void waitForKindQueries(size_t total);
    // How many requests have arrived and answers or signals have been delivered so far, markers aside. While it stays
    // the same, the module has asked nothing of the engine, and the engine has told it nothing.
    size_t traffic() const;

    std::string answer(const Message& request);

    Journal<EngineRequest> requests{"engine request"};

private:
    struct Observer {
        std::string type;
        std::string subType;  // empty for all
    };
    struct Delivery {
        std::string name;
        std::string body;
        bool bMarker = false;
    };

    // These need m_mutex.
    void stamp(std::vector<Notification>& notifications);
    void signal(const std::vector<Notification>& notifications, bool bMarker = false);
    void registerObservers(const Xml& request);
    std::vector<Notification> selectByTime(const Xml& request);
    void queueAnswer(const Xml& request, const std::vector<Notification>& notifications, bool bMarker = false);
    bool fetchesMarkers(const Xml& request) const;

    template <typename Condition>
    void waitUntil(const char* what, Condition condition);
    void run();

    ModuleLink& m_link;
    mutable std::mutex m_mutex;  // guards all below but the thread; never held while the module runs
    std::condition_variable m_changed;
    NotificationStore m_store;
    std::map<std::string, std::vector<Observer>> m_observers;  // by channel
    std::map<std::string, Notification> m_markers;             // by id, until fetched
    std::deque<Delivery> m_outbox;
    int64_t m_nextStamp;
    size_t m_kindQueries = 0;
    size_t m_traffic = 0;
    bool m_bHeld = false;
    bool m_bDelivering = false;
    bool m_bStopping = false;
    std::thread m_thread;
};

}  // namespace host
