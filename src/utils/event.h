// An auto-reset event: it stays signalled until one wait consumes the signal, and sets do not add up.
// Any thread may set or wait. The owner joins its waiters before it destroys the event.
#pragma once

#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace TavikUtils {

enum class WaitResult { Signalled = 0, TimedOut = 1, Error = 2 };

inline constexpr long long kWaitForever = -1;

// Starts not signalled. Hold it by value; the handle form below is for owners that need a nullable event.
class TavikEventsIntl {
public:
    void SetEvntIntl();
    void ResetEvntIntl();
    // Measured on the monotonic clock.
    WaitResult WaitforEvntIntl(long long milliseconds);
    // The same, but a stop request on `stop` ends it too, as a time-out that leaves any signal in place.
    WaitResult WaitforEvntIntl(long long milliseconds, const std::stop_token& stop);

private:
    std::mutex m_mutex;
    std::condition_variable_any m_condition;
    bool m_bSignalled = false;  // guarded by m_mutex
};

using Tavik_Event_t = TavikEventsIntl*;

// A null handle is logged and reported as an error.
namespace EventUtils {

Tavik_Event_t CreateEvnt();
void SetEvnt(Tavik_Event_t event);
WaitResult WaitforEvent(Tavik_Event_t event, long long milliseconds);
// 0, or -1 for a null handle.
int DestroyEvent(Tavik_Event_t event);

}  // namespace EventUtils
}  // namespace TavikUtils
