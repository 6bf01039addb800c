/*
 * Runs queued tasks in order on a thread of its own. The mutex is free while a task runs, so a
 * task may itself post more. One condition variable wakes both that thread for work and the
 * callers for results, hence notify_all.
 */
#include "host/main_thread.h"

#include <utility>

namespace host {

// m_thread is declared last, so all that `run` uses exists before the thread starts.
MainThread::MainThread() : m_thread([this] { run(); }) {}

MainThread::~MainThread() {
    {
        const std::scoped_lock lock(m_mutex);
        m_bEnding = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void MainThread::post(std::function<void()> task) {
    {
        const std::scoped_lock lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_changed.notify_all();
}

std::string MainThread::call(const std::function<std::string()>& task) {
    if (isCurrent()) {
        return task();
    }
    std::string result;
    bool bDone = false;
    std::unique_lock lock(m_mutex);
    ++m_waitingCalls;
    // The captured references stay valid because the caller waits here for bDone; `run` notifies
    // it after the task.
    m_tasks.push_back([&] {
        std::string value = task();
        const std::scoped_lock done(m_mutex);
        result = std::move(value);
        bDone = true;
        --m_waitingCalls;
    });
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return bDone; });
    return result;
}

size_t MainThread::waitingCalls() const {
    const std::scoped_lock lock(m_mutex);
    return m_waitingCalls;
}

void MainThread::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_bEnding || !m_tasks.empty(); });
        // An empty queue here means that the end was asked for, so leftover tasks run first.
        if (m_tasks.empty()) {
            return;
        }
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        lock.lock();
        m_changed.notify_all();
    }
}

}  // namespace host
