#include "host/engine.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace host {
namespace {

constexpr std::chrono::minutes kDefaultAge{90};

int64_t numberAt(const Xml& request, const std::string& path) {
    return std::atoll(request.text(path).c_str());
}

}  // namespace

Engine::Engine(ModuleLink& link) : m_link(link), m_nextStamp(ago(kDefaultAge)), m_thread(&Engine::run, this) {}

Engine::~Engine() {
    {
        const std::scoped_lock lock(m_mutex);
        m_bStopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void Engine::stamp(std::vector<Notification>& notifications) {
    for (Notification& notification : notifications) {
        if (notification.timestamp == 0) {
            notification.timestamp = m_nextStamp++;
        }
    }
}

void Engine::store(std::vector<Notification> notifications) {
    const std::scoped_lock lock(m_mutex);
    stamp(notifications);
    for (Notification& notification : notifications) {
        m_store.put(std::move(notification));
    }
}

void Engine::publish(const std::vector<Notification>& notifications) {
    store(notifications);
    const std::scoped_lock lock(m_mutex);
    signal(notifications);
}

void Engine::signalMarker(Notification marker) {
    const std::scoped_lock lock(m_mutex);
    signal({marker}, true);
    m_markers[marker.id] = std::move(marker);
}

void Engine::signal(const std::vector<Notification>& notifications, bool bMarker) {
    for (const auto& [name, observers] : m_observers) {
        std::vector<Notification> observed;
        for (const Notification& notification : notifications) {
            if (std::ranges::any_of(observers, [&](const Observer& observer) {
                    return observer.type == notification.type &&
                           (observer.subType.empty() || observer.subType == notification.subType);
                })) {
                observed.push_back(notification);
            }
        }
        if (!observed.empty()) {
            m_outbox.push_back({name, signalDocument(observed), bMarker});
        }
    }
    m_changed.notify_all();
}

void Engine::clear() {
    const std::scoped_lock lock(m_mutex);
    m_store = {};
}

std::string Engine::deliver(std::vector<Notification> notifications, const std::string& name) {
    {
        const std::scoped_lock lock(m_mutex);
        stamp(notifications);
    }
    return deliverRaw(dataDocument(notifications), name);
}

std::string Engine::deliverRaw(const std::string& document, const std::string& name) {
    return m_link.send(applet::kEngine, name, document);
}

std::string Engine::sendServerTime(int64_t timestamp) {
    return deliverRaw(Element("server-timestamp", std::to_string(timestamp)).toString(), "vosk.serverTimestamp");
}

template <typename Condition>
void Engine::waitUntil(const char* what, Condition condition) {
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait_for(lock, kWaitLimit, condition)) {
        throw Missing(what);
    }
}

// On the engine's own thread, inside one of its deliveries, the delivery under way is the caller's own.
void Engine::hold() {
    const bool bOwnThread = std::this_thread::get_id() == m_thread.get_id();
    waitUntil("the module's return from an engine message", [this, bOwnThread] {
        m_bHeld = true;
        return !m_bDelivering || bOwnThread;
    });
}

void Engine::release() {
    const std::scoped_lock lock(m_mutex);
    m_bHeld = false;
    m_changed.notify_all();
}

void Engine::waitUntilIdle() {
    waitUntil("the end of the engine's deliveries", [this] { return m_outbox.empty() && !m_bDelivering; });
}

size_t Engine::traffic() const {
    const std::scoped_lock lock(m_mutex);
    return m_traffic;
}

size_t Engine::kindQueries() const {
    const std::scoped_lock lock(m_mutex);
    return m_kindQueries;
}

void Engine::waitForKindQueries(size_t total) {
    waitUntil("the module's poll for invitations", [&] { return m_kindQueries >= total; });
}

std::string Engine::answer(const Message& request) {
    if (request.name != "vosk.notifications") {
        return {};
    }
    const Xml body = request.xml();
    const std::string action = body.text("/NEMessage/@action");
    const std::scoped_lock lock(m_mutex);
    if (action == "GetDataByID" && fetchesMarkers(body)) {
        const std::vector<std::string> ids = body.texts("notification-ids/notification-id");
        std::vector<Notification> markers;
        for (const std::string& id : ids) {
            markers.push_back(m_markers.at(id));
        }
        for (const std::string& id : ids) {
            m_markers.erase(id);
        }
        queueAnswer(body, markers, true);
        return {};
    }
    ++m_traffic;
    if (m_link.isRecording()) {  // under the lock, so that whoever sees the request can wait for its answer
        requests.add({action, body.text("requestor-namespace | observer-namespace"), body});
    }
    if (action == "RegisterObservers") {
        registerObservers(body);
    } else if (action == "GetDataByID") {
        queueAnswer(body, m_store.byIds(body.texts("notification-ids/notification-id")));
    } else if (action == "GetDataByTime") {
        queueAnswer(body, selectByTime(body));
    } else if (action == "UpdateServerNotification") {
        m_store.setState(body.text("notification/notification-id"), body.text("notification/state"));
    }
    return {};
}

void Engine::registerObservers(const Xml& request) {
    std::vector<Observer>& observers = m_observers[request.text("observer-namespace")];
    observers.clear();
    for (const Xml& observer : request.all("Observers/Observer")) {
        observers.push_back({observer.text("type"), observer.text("sub-type")});
    }
}

std::vector<Notification> Engine::selectByTime(const Xml& request) {
    const int64_t bound = numberAt(request, "timestamp");
    if (request.has("type")) {
        ++m_kindQueries;
        return m_store.ofKind(bound, request.text("type"), request.text("sub-type"));
    }
    return m_store.page(bound, static_cast<size_t>(numberAt(request, "notifications-count-limit")));
}

bool Engine::fetchesMarkers(const Xml& request) const {
    const std::vector<std::string> ids = request.texts("notification-ids/notification-id");
    return !ids.empty() && std::ranges::all_of(ids, [this](const std::string& id) { return m_markers.contains(id); });
}

void Engine::queueAnswer(const Xml& request, const std::vector<Notification>& notifications, bool bMarker) {
    m_outbox.push_back(
        {request.text("requestor-namespace"),
         notifications.empty() ? errorDocument(request.text("request-context")) : dataDocument(notifications),
         bMarker});
    m_changed.notify_all();
}

void Engine::run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_bStopping || (!m_bHeld && !m_outbox.empty()); });
        if (m_bStopping) {
            return;
        }
        const Delivery delivery = std::move(m_outbox.front());
        m_outbox.pop_front();
        m_bDelivering = true;
        lock.unlock();
        deliverRaw(delivery.body, delivery.name);
        lock.lock();
        m_traffic += delivery.bMarker ? 0 : 1;
        m_bDelivering = false;
        m_changed.notify_all();
    }
}

}  // namespace host
