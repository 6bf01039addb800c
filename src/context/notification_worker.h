// The thread that takes the engine's documents off the queue, one at a time, and shows what they hold.
//
// It runs while the context's CanContinueThread holds, and always finishes the document it is working on.
#pragma once

#include <mutex>
#include <thread>

#include "context/message_queue.h"
#include "context/toast_collector.h"
#include "utils/event.h"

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

    // --- From another thread that holds no lock the worker takes, while CanContinueThread is false.

    // Joins the thread and drops the queued documents; `full` drops the collected app updates too.
    void reset(bool full);

private:
    void WorkerThreadProc();
    void runPass();

    GlobalContext& m_context;
    TavikUtils::TavikEventsIntl m_workerEvent;
    MessageQueue m_messageQueue{"VOSK.HOME.PANEL.BL.GlobalContext.MessageQueue.LOCK.ID", m_workerEvent};
    ToastCollector m_toasts;

    std::mutex m_handleLock;     // a leaf
    std::thread m_workerThread;  // guarded by m_handleLock
};

}  // namespace RoriZazurOZ
