#include "download/engine/worker_thread_pool.h"

#include <algorithm>
#include <mutex>

#include "download/engine/engine_log.h"

namespace brakk {

bool WorkerThreadPool::createThreads(std::uint32_t count) {
    closeAll();
    const std::scoped_lock lock(m_mutex);
    for (std::uint32_t index = 0; index < count; ++index) {
        if (!m_threads.emplace_back(std::make_unique<WorkerThread>(JobKind::DOWNLOAD_JOB, m_jobs, index))->run()) {
            getEngineLogger().error("", "Failed to create a new worker thead .");
            m_threads.clear();
            return false;
        }
    }
    return true;
}

void WorkerThreadPool::closeAll() {
    const std::scoped_lock lock(m_mutex);
    std::ranges::for_each(m_threads, &WorkerThread::stop);
    m_threads.clear();
    m_activeCount = 0;
}

void WorkerThreadPool::pauseAll() {
    const std::scoped_lock lock(m_mutex);
    std::ranges::for_each(m_threads, &WorkerThread::pause);
    std::ranges::for_each(m_threads, &WorkerThread::waitUntilPaused);
}

void WorkerThreadPool::resumeAll() {
    const std::scoped_lock lock(m_mutex);
    std::ranges::for_each_n(m_threads.begin(), m_activeCount, &WorkerThread::resume);
}

void WorkerThreadPool::activateAll() {
    const std::scoped_lock lock(m_mutex);
    std::ranges::for_each(m_threads, &WorkerThread::resume);
    m_activeCount = m_threads.size();
    getEngineLogger().info("thread count is %zu and active thread count is %d", m_threads.size(), m_activeCount);
}

void WorkerThreadPool::activateNextThread() {
    getEngineLogger().trace("inside activate next thread api");
    const std::scoped_lock lock(m_mutex);
    if (m_activeCount < m_threads.size()) {
        getEngineLogger().trace("activating a thread - %d", m_activeCount);
        m_threads[m_activeCount++]->resume();
    }
}

void WorkerThreadPool::deactivateThread() {
    const std::scoped_lock lock(m_mutex);
    if (m_activeCount > 0) {
        m_threads[--m_activeCount]->pause();
        getEngineLogger().trace("deactivating a thread - %d", m_activeCount);
    }
}

void WorkerThreadPool::cancelJobOfThread(std::uint32_t index) {
    const std::scoped_lock lock(m_mutex);
    if (index < m_threads.size()) {
        m_threads[index]->cancelCurrentJob();
    }
}

std::uint32_t WorkerThreadPool::getThreadCount() const {
    const std::scoped_lock lock(m_mutex);
    return m_threads.size();
}

std::uint32_t WorkerThreadPool::getActiveCount() const {
    const std::scoped_lock lock(m_mutex);
    return m_activeCount;
}

WorkerThreadState WorkerThreadPool::getThreadState(std::uint32_t index) const {
    const std::scoped_lock lock(m_mutex);
    return index < m_threads.size() ? m_threads[index]->state() : WorkerThreadState::STOPPED;
}

}  // namespace brakk
