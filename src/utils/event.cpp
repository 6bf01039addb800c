#include "utils/event.h"

#include <chrono>
#include <new>
#include <utility>

#include "utils/log.h"

namespace TavikUtils {

void TavikEventsIntl::SetEvntIntl() {
    // Notifying under the lock lets the released waiter destroy the event at once. All are woken, since one that has
    // been asked to stop leaves the signal to the others.
    const std::scoped_lock lock(m_mutex);
    m_bSignalled = true;
    m_condition.notify_all();
}

void TavikEventsIntl::ResetEvntIntl() {
    const std::scoped_lock lock(m_mutex);
    m_bSignalled = false;
}

WaitResult TavikEventsIntl::WaitforEvntIntl(long long milliseconds) {
    return WaitforEvntIntl(milliseconds, {});
}

WaitResult TavikEventsIntl::WaitforEvntIntl(long long milliseconds, const std::stop_token& stop) {
    std::unique_lock lock(m_mutex);
    const auto signalled = [this] { return m_bSignalled; };
    if (milliseconds == kWaitForever) {
        m_condition.wait(lock, stop, signalled);
    } else {
        m_condition.wait_for(lock, stop, std::chrono::milliseconds(milliseconds), signalled);
    }
    // A signal meant for a thread that goes on is not taken by one that stops.
    if (stop.stop_requested()) {
        return WaitResult::TimedOut;
    }
    // The flag decides, not the clock: a set that arrives together with the time-out still counts.
    return std::exchange(m_bSignalled, false) ? WaitResult::Signalled : WaitResult::TimedOut;
}

namespace EventUtils {
namespace {

constexpr const char* kComponent = "TavikEvents";

}  // namespace

Tavik_Event_t CreateEvnt() {
    auto* const event = new (std::nothrow) TavikEventsIntl;
    if (event == nullptr) {
        TAVIK_LOG(Warn, kComponent, "Failed in CreateEvnt");
    }
    return event;
}

void SetEvnt(Tavik_Event_t event) {
    if (event == nullptr) {
        TAVIK_LOG(Error, kComponent, "NULL Tavik_Event_t object passed in SetEvnt ");
        return;
    }
    event->SetEvntIntl();
}

WaitResult WaitforEvent(Tavik_Event_t event, long long milliseconds) {
    if (event == nullptr) {
        TAVIK_LOG(Error, kComponent, "NULL Tavik_Event_t object passed in WaitforEvent ");
        return WaitResult::Error;
    }
    return event->WaitforEvntIntl(milliseconds);
}

int DestroyEvent(Tavik_Event_t event) {
    if (event == nullptr) {
        TAVIK_LOG(Error, kComponent, "NULL Tavik_Event_t object passed in DestroyEvent ");
        return -1;
    }
    delete event;
    return 0;
}

}  // namespace EventUtils
}  // namespace TavikUtils
