// The thread that keeps the timeline's "5 mins ago" texts current.
#include <chrono>
#include <system_error>

#include "applet/exception_barrier.h"
#include "applet/log.h"
#include "context/global_context.h"
#include "context/view_message.h"
#include "notifications/core/notifications_manager.h"
#include "processor/message_processor.h"

namespace RoriZazurOZ {
namespace {

constexpr long long kRefreshIntervalMs = 60'000;
constexpr std::chrono::milliseconds kClosingPause{500};

void sendChangedTimeStrings(NotificationsManager& notifications) {
    ViewMessage message("UpdateTimestamp");
    if (notifications.updateTimeStringOfAllNotifications(message)) {
        HOME_LOG(Trace,
                 "DovrelBLMessageProcessor::ThreadProcUpdateTimeStamp : Sending message to UI to update timestamp : %s",
                 message.envelope().c_str());
        message.send();
    }
}

}  // namespace

void DovrelBLMessageProcessor::startTimeStringThread() {
    if (m_timeStringThread.joinable()) {
        return;
    }
    HOME_LOG(Trace, "Creating thread for updating timestrings....");
    m_timeStringEvent.ResetEvntIntl();
    try {
        m_timeStringThread = std::thread(&DovrelBLMessageProcessor::ThreadProcUpdateTimeStamp, this);
    } catch (const std::system_error&) {
        HOME_LOG(Warn, "Failed to start the timeout thread");
    }
}

// The session must be quitting already.
void DovrelBLMessageProcessor::joinTimeStringThread() {
    if (!m_timeStringThread.joinable()) {
        return;
    }
    m_timeStringEvent.SetEvntIntl();
    HOME_LOG(Debug, "DovrelBLMessageProcessor::resetThreadHandles : waiting for update TimeString thread");
    m_timeStringThread.join();
    HOME_LOG(Debug, "DovrelBLMessageProcessor::resetThreadHandles : wait complete");
}

void DovrelBLMessageProcessor::ThreadProcUpdateTimeStamp() {
    HOME_LOG(Trace, "Thread for updating timestrings created....");
    GlobalContext& context = *GlobalContext::GetInstance();
    while (!context.m_bSessionQuitting) {
        catchAndLog("DovrelBLMessageProcessor::ThreadProcUpdateTimeStamp",
                    [&] { sendChangedTimeStrings(*context.m_notificationsManager); });
        if (m_timeStringEvent.WaitforEvntIntl(kRefreshIntervalMs) == TavikUtils::WaitResult::Error) {
            HOME_LOG(Warn, "failure in WaitforEvent");
        }
    }
    std::this_thread::sleep_for(kClosingPause);
}

}  // namespace RoriZazurOZ
