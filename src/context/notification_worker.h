// The thread that takes the engine's documents off the queue, one at a time, and shows what they hold.
//
// It runs while the context's CanContinueThread holds. Once a reset has asked it to end, it files and shows nothing
// more, although it may still be on its way out of a document while the next session's worker starts.
#pragma once

#include <mutex>
#include <stop_token>
#include <thread>

#include "applet/generation.h"
#include "context/message_queue.h"
#include "context/toast_collector.h"
#include "utils/event.h"
#include "utils/held_locks.h"

namespace RoriZazurOZ {

class GlobalContext;

class NotificationWorker {
public:
    explicit NotificationWorker(GlobalContext& context) : m_context(context) {}

    // --- From any thread.

    MessageQueue& queue() { return m_messageQueue; }
    // Does nothing while the thread exists or the session is ending. False if the thread cannot be made.
    bool start();
    // Has a waiting thread look at the stop flags.
    void wake() { m_workerEvent.SetEvntIntl(); }

    // --- From a reset, once the session's stop has been requested. It may run on the worker itself.

    // Hands the thread over to be joined later, and drops the queued documents; `full` drops the collected app
    // updates too.
    void reset(bool full);

private:
    void WorkerThreadProc(std::stop_token stop, generation::Generation session);
    void runPass(const std::stop_token& stop);

    GlobalContext& m_context;
    TavikUtils::TavikEventsIntl m_workerEvent;
    MessageQueue m_messageQueue{"VOSK.HOME.PANEL.BL.GlobalContext.MessageQueue.LOCK.ID", m_workerEvent};
    ToastCollector m_toasts;

    TavikUtils::Mutex m_handleLock;  // a leaf
    std::thread m_workerThread;      // guarded by m_handleLock
};

}  // namespace RoriZazurOZ
