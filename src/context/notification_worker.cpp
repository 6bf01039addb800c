#include "context/notification_worker.h"

#include <chrono>
#include <system_error>

#include "applet/exception_barrier.h"
#include "applet/generation.h"
#include "applet/log.h"
#include "context/global_context.h"
#include "context/notification_batch.h"
#include "utils/held_locks.h"
#include "utils/process_end.h"
#include "utils/thread_stop.h"

namespace RoriZazurOZ {
namespace {

// Lets the view draw between the documents of a burst.
constexpr std::chrono::milliseconds kPauseBetweenDocuments{50};

}  // namespace

bool NotificationWorker::start() {
    // Read before the session is seen to run: a reset ends the generation only after it has stopped the session.
    const generation::Generation session = generation::current();
    const TavikUtils::Hold lock(m_handleLock);
    // A reset lowers the flag before it takes the handle, so it either finds the new thread or prevents it.
    if (m_workerThread.joinable() || !m_context.isSessionRunning()) {
        return true;
    }
    HOME_LOG(Debug, "Starting the worker thread...");
    try {
        m_workerThread = TavikUtils::process_end::spawn(&NotificationWorker::WorkerThreadProc, this,
                                                        m_context.currentSessionToken(), session);
    } catch (const std::system_error&) {
        HOME_LOG(Error, "Failed to start the worker Thread");
        return false;
    }
    return true;
}

void NotificationWorker::reset(bool full) {
    {
        // The host may not end the thread while `thread` is joinable.
        const TavikUtils::HeldLocks::Quiet quiet;
        std::thread thread;
        {
            const TavikUtils::Hold lock(m_handleLock);
            thread.swap(m_workerThread);
        }
        wake();
        m_context.retiredThreads().add(std::move(thread));
    }
    m_toasts.forget(full);
    m_messageQueue.clearQueue();
}

void NotificationWorker::WorkerThreadProc(std::stop_token stop, generation::Generation session) {
    const TavikUtils::ThreadStopScope ownStop(stop);
    const generation::Scope sessionScope(session);
    while (m_context.CanContinueThread()) {
        catchAndLog("GlobalContext::WorkerThreadProc", [&] { runPass(stop); });
    }
}

void NotificationWorker::runPass(const std::stop_token& stop) {
    if (std::string document; m_messageQueue.getMessageFromQueue(document, stop) &&
                              !presentNotificationBatch(document, *m_context.m_notificationsManager, m_toasts)) {
        return;
    }
    m_toasts.showAppUpdatesIfComplete(m_context.m_expectedAppCounts);

    if (m_messageQueue.getQueueSize() > 0) {
        std::this_thread::sleep_for(kPauseBetweenDocuments);
    } else if (m_workerEvent.WaitforEvntIntl(TavikUtils::kWaitForever, stop) == TavikUtils::WaitResult::Error) {
        HOME_LOG(Warn, "failure in WaitforEvent");
    }
}

}  // namespace RoriZazurOZ
