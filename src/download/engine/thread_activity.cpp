/*
 * Records under one mutex when each downloader thread started, last got an answer and ended, and
 * how many bytes it handled. An index that reset did not create gets its entry on first use.
 */
#include "download/engine/thread_activity.h"

#include <mutex>

namespace brakk {

void ThreadActivityMap::reset(std::uint32_t threadCount) {
    const std::scoped_lock lock(m_mutex);
    m_threads.clear();
    m_bytesReceived = 0;
    for (std::uint32_t index = 0; index < threadCount; ++index) {
        m_threads[index] = {};
    }
}

void ThreadActivityMap::threadStarted(std::uint32_t index) {
    const std::scoped_lock lock(m_mutex);
    ThreadActivity& thread = m_threads[index];
    thread.startTime = Clock::now();
    // An answer to the previous job must not pass for one to this job. bytesDownloaded is left
    // alone, so it adds up over jobs until reset.
    thread.lastResponseTime.reset();
    thread.active = true;
}

void ThreadActivityMap::threadResponded(std::uint32_t index, std::uint64_t bytesReceived) {
    const std::scoped_lock lock(m_mutex);
    m_threads[index].lastResponseTime = Clock::now();
    m_bytesReceived += bytesReceived;
}

void ThreadActivityMap::threadEnded(std::uint32_t index) {
    const std::scoped_lock lock(m_mutex);
    ThreadActivity& thread = m_threads[index];
    thread.endTime = Clock::now();
    thread.active = false;
}

void ThreadActivityMap::addThreadBytes(std::uint32_t index, std::uint64_t count) {
    const std::scoped_lock lock(m_mutex);
    m_threads[index].bytesDownloaded += count;
}

std::map<std::uint32_t, ThreadActivity> ThreadActivityMap::snapshot() const {
    const std::scoped_lock lock(m_mutex);
    // The copy is made under the lock, so the caller can read it while threads go on reporting.
    return m_threads;
}

std::uint64_t ThreadActivityMap::bytesReceived() const {
    const std::scoped_lock lock(m_mutex);
    return m_bytesReceived;
}

}  // namespace brakk
