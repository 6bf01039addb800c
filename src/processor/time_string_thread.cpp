// The thread that keeps the timeline's "5 mins ago" texts current.
#include <chrono>
#include <system_error>

#include "applet/exception_barrier.h"
#include "applet/generation.h"
#include "applet/log.h"
#include "context/global_context.h"
#include "context/view_message.h"
#include "notifications/core/notifications_manager.h"
#include "processor/message_processor.h"
#include "utils/process_end.h"
#include "utils/thread_stop.h"

namespace RoriZazurOZ {
namespace {

constexpr long long kRefreshIntervalMs = 60'000;
constexpr std::chrono::milliseconds kClosingPause{500};

void sendChangedTimeStrings(GlobalContext& context) {
    ViewMessage message("UpdateTimestamp");
    if (context.m_notificationsManager->updateTimeStringOfAllNotifications(message) && context.CanContinueThread()) {
        HOME_LOG(Trace,
                 "DovrelBLMessageProcessor::ThreadProcUpdateTimeStamp : Sending message to UI to update timestamp : %s",
                 message.envelope().c_str());
        message.send();
    }
}

}  // namespace

void DovrelBLMessageProcessor::startTimeStringThread() {
    const generation::Generation session = generation::current();
    GlobalContext& context = *GlobalContext::GetInstance();
    if (m_timeStringThread.joinable() || !context.isSessionRunning()) {
        return;
    }
    HOME_LOG(Trace, "Creating thread for updating timestrings....");
    m_timeStringEvent.ResetEvntIntl();
    try {
        m_timeStringThread = TavikUtils::process_end::spawn([this, stop = context.currentSessionToken(), session] {
            const generation::Scope sessionScope(session);
            ThreadProcUpdateTimeStamp(stop);
        });
    } catch (const std::system_error&) {
        HOME_LOG(Warn, "Failed to start the timeout thread");
    }
}

// The session's stop must have been requested already.
void DovrelBLMessageProcessor::retireTimeStringThread() {
    if (!m_timeStringThread.joinable()) {
        return;
    }
    m_timeStringEvent.SetEvntIntl();
    HOME_LOG(Debug, "DovrelBLMessageProcessor::resetThreadHandles : waiting for update TimeString thread");
    GlobalContext::GetInstance()->retiredThreads().add(std::move(m_timeStringThread));
}

void DovrelBLMessageProcessor::ThreadProcUpdateTimeStamp(std::stop_token stop) {
    const TavikUtils::ThreadStopScope ownStop(stop);
    HOME_LOG(Trace, "Thread for updating timestrings created....");
    GlobalContext& context = *GlobalContext::GetInstance();
    while (context.CanContinueThread()) {
        catchAndLog("DovrelBLMessageProcessor::ThreadProcUpdateTimeStamp", [&] { sendChangedTimeStrings(context); });
        if (m_timeStringEvent.WaitforEvntIntl(kRefreshIntervalMs, stop) == TavikUtils::WaitResult::Error) {
            HOME_LOG(Warn, "failure in WaitforEvent");
        }
    }
    TavikUtils::process_end::pause(kClosingPause);
}

}  // namespace RoriZazurOZ
