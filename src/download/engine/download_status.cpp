#include "download/engine/download_status.h"

#include <algorithm>
#include <mutex>

namespace brakk {

DownloadProgress DownloadStatus::progress() const {
    const std::scoped_lock lock(m_mutex);
    return m_progress;
}

void DownloadStatus::setState(DownloadState state) {
    const std::scoped_lock lock(m_mutex);
    m_progress.status = state;
    m_changed.notify_all();
}

DownloadState DownloadStatus::waitUntilEnded(std::chrono::milliseconds limit) const {
    constexpr std::chrono::years kLongestWaitThatFitsTheClock{100};
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::min<std::chrono::milliseconds>(limit, kLongestWaitThatFitsTheClock),
                       [this] { return m_progress.status != DownloadState::RUNNING; });
    return m_progress.status;
}

ErrorStruct DownloadStatus::error() const {
    const std::scoped_lock lock(m_mutex);
    return m_error;
}

void DownloadStatus::setError(ErrorStruct error) {
    const std::scoped_lock lock(m_mutex);
    m_error = std::move(error);
}

void DownloadStatus::expectJobs(std::uint32_t count, std::uint64_t bytesOnDisk) {
    const std::scoped_lock lock(m_mutex);
    m_jobsRemaining = count;
    m_progress.downloadedBytes = bytesOnDisk;
}

void DownloadStatus::addJob() {
    const std::scoped_lock lock(m_mutex);
    ++m_jobsRemaining;
}

void DownloadStatus::finishJob() {
    const std::scoped_lock lock(m_mutex);
    countDown();
}

void DownloadStatus::finishSegment(std::uint32_t size) {
    const std::scoped_lock lock(m_mutex);
    m_progress.downloadedBytes += size;
    countDown();
}

void DownloadStatus::finishStreamSegment(std::uint64_t position) {
    const std::scoped_lock lock(m_mutex);
    m_progress.downloadedBytes = position;
    countDown();
}

void DownloadStatus::resetProgress() {
    const std::scoped_lock lock(m_mutex);
    if (m_jobsRemaining != 0) {
        m_progress.downloadedBytes = 0;
    }
}

std::uint32_t DownloadStatus::jobsRemaining() const {
    const std::scoped_lock lock(m_mutex);
    return m_jobsRemaining;
}

void DownloadStatus::waitForLastJob(Clock::time_point deadline, const std::stop_token& stop) const {
    std::unique_lock lock(m_mutex);
    m_changed.wait_until(lock, stop, deadline, [this] { return m_jobsRemaining == 0; });
}

void DownloadStatus::countDown() {
    if (--m_jobsRemaining == 0) {
        m_changed.notify_all();
    }
}

}  // namespace brakk
