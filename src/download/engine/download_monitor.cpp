#include "download/engine/download_monitor.h"

#include <algorithm>
#include <cinttypes>
#include <exception>

#include "download/engine/engine_log.h"
#include "download/engine/interruptible_sleep.h"
#include "download/engine/remote_file.h"

namespace brakk {
namespace {

using enum DownloadState;
using enum ErrorAction;

constexpr std::uint32_t kTicksPerSecond = 100;
constexpr std::uint32_t kTicksPerProgress = 20;
constexpr std::uint32_t kTicksPerErrorCheck = 50;
constexpr std::uint32_t kStatisticsTick = 10;
constexpr std::uint32_t kHungConnectionTick = 20;
constexpr std::uint32_t kThreadCountTick = 50;
constexpr std::uint32_t kTickLengthsWhilePaused = 11;

constexpr std::uint32_t kMaxDeadConnections = 100;
// More threads take longer to show the effect of a change.
constexpr std::uint32_t kSecondsToSettle = 4;
constexpr std::uint32_t kThreadsPerFurtherSecond = 4;

long wholeSeconds(Clock::duration duration) {
    return duration / std::chrono::seconds(1);
}

}  // namespace

DownloadMonitor::DownloadMonitor(DownloadGlobalData& data, DownloadWorkers& workers, std::stop_token stop)
    : m_data(data), m_workers(workers), m_stop(std::move(stop)) {}

void DownloadMonitor::run() try {
    activateThreads();
    const Clock::duration tickLength = m_data.limits().tick;
    Clock::time_point due = m_startTime;
    for (std::uint32_t tick = 1; !m_bFinished; tick = (tick + 1) % kTicksPerSecond) {
        if (m_data.status().state() == PAUSED) {
            sleepFor(kTickLengthsWhilePaused * tickLength, m_stop);
        } else {
            due = std::max(due + tickLength, Clock::now());
            m_data.status().waitForLastJob(due, m_stop);
        }
        if (m_stop.stop_requested()) {
            return;
        }
        onTick(tick);
    }
} catch (const std::exception& exception) {
    m_workers.terminateWorkers();
    publishFailure(FAILED,
                   m_data.errors().judge({.type = DownloadErrorType::ERROR_EXCEPTION, .message = exception.what()}));
}

void DownloadMonitor::activateThreads() {
    WorkerThreadPool& pool = m_workers.pool();
    if (!m_data.getPreferences().adaptiveThreads) {
        pool.activateAll();
        return;
    }
    while (2 * pool.getActiveCount() < pool.getThreadCount()) {
        pool.activateNextThread();
    }
}

void DownloadMonitor::onTick(std::uint32_t tick) {
    if (tick % kTicksPerProgress == 0) {
        notifyProgress();
    }
    if (tick == kStatisticsTick) {
        notifyStatistics();
    }
    if (m_data.status().state() == PAUSED) {
        return;
    }
    if (m_data.status().jobsRemaining() == 0) {
        complete();
        return;
    }
    if (tick % kTicksPerErrorCheck == 0) {
        handleErrors();
    }
    if (m_data.status().state() != RUNNING || m_data.getPreferences().singleStream) {
        return;
    }
    if (tick == kHungConnectionTick) {
        checkHungConnections();
    } else if (tick == kThreadCountTick) {
        adjustThreadCount();
    }
}

void DownloadMonitor::handleErrors() {
    ErrorLists::Verdict verdict = m_data.errors().processNextError();
    ErrorStruct& error = verdict.error;
    if (error.action != ACTION_NONE) {
        m_data.resetProgressIfSingleStream();
    }
    auto& log = getEngineLogger();
    switch (error.action) {
        case ACTION_PAUSE:
            pause(verdict);
            break;
        case ACTION_RETRY:
            log.info("some intermittent error. Retrying now. Error code is %d and error type is %d", error.statusCode,
                     error.errorCode);
            break;
        case ACTION_RETRY_AFTER_WAIT:
            if (sleepFor(std::min<Clock::duration>(error.waitSeconds * second(), m_data.limits().inactivity), m_stop)) {
                log.info("some intermittent error. Retrying now (after wait). Error code is %d and error type is %d",
                         error.statusCode, error.errorCode);
                m_workers.pool().resumeAll();
            }
            break;
        case ACTION_FATAL:
            handleFatalError(std::move(error));
            break;
        case ACTION_FATAL_CLEANUP:
            log.trace(
                "Fatal termination error has occurred. Error code is %d and error type is %d. Downloaded files would "
                "be cleaned now",
                error.statusCode, error.errorCode);
            m_workers.terminateWorkers();
            m_data.files().cleanupOutputFiles();
            publishFailure(FAILED, error);
            break;
        case ACTION_RETRY_LIMIT:
            error.recoverable = false;
            log.trace(
                "Number of retry exceeds the limit. The error is considered as fatal now. The error type is %d and "
                "error code is %d",
                error.errorCode, error.statusCode);
            m_workers.terminateWorkers();
            publishFailure(FAILED, error);
            break;
        case ACTION_RESTART_REQUIRED:
        case ACTION_NONE:
            break;
    }
}

void DownloadMonitor::pause(const ErrorLists::Verdict& verdict) {
    m_workers.pause();
    m_data.resetProgressIfSingleStream();
    m_data.errors().clearErrorList(verdict.type);
    publishFailure(PAUSED, verdict.error);
}

void DownloadMonitor::handleFatalError(ErrorStruct error) {
    m_workers.terminateWorkers();
    if (!m_data.getPreferences().singleStream && hasFileChanged()) {
        m_data.files().cleanupOutputFiles();
        error.action = ACTION_RESTART_REQUIRED;
        error.errorCode = kErrorFileChanged;
        error.errorMessage = "Bits have changed on the server. All files should be downloaded again now";
        error.recoverable = false;
    }
    getEngineLogger().trace("Fatal error has occurred. Error code is %d and error type is %d", error.statusCode,
                            error.errorCode);
    publishFailure(FAILED, error);
}

bool DownloadMonitor::hasFileChanged() {
    if (m_data.sawFileChange()) {
        return true;
    }
    HttpDownloader http(m_data.session(), m_stop, m_data.limits().inactivity);
    const auto now = fetchRemoteVersion(http);
    if (!now) {
        return false;
    }
    return isOtherVersion(m_data.expectedVersion(), now->version) ||
           (now->size && *now->size != m_data.target().fileSize);
}

void DownloadMonitor::checkHungConnections() {
    auto& log = getEngineLogger();
    for (const auto& [index, thread] : m_data.activity().snapshot()) {
        if (!thread.active) {
            continue;
        }
        const Clock::duration silence = Clock::now() - thread.lastResponseTime.value_or(thread.startTime);
        if (silence >= m_data.limits().inactivity) {
            log.info(
                "Canceling the job for thread %d. The thread seems to be hanged since no activity for the last %ld "
                "seconds. time reported is %ld",
                index, wholeSeconds(silence), thread.lastResponseTime ? std::time(nullptr) - wholeSeconds(silence) : 0);
            m_workers.pool().cancelJobOfThread(index);
            ++m_deadConnections;
        } else if (thread.lastResponseTime) {
            m_deadConnections = 0;
        }
    }
    if (m_deadConnections > kMaxDeadConnections) {
        log.info("dead connections count reached maximum limit of %d", kMaxDeadConnections);
        m_data.errors().addError({.type = DownloadErrorType::ERROR_DEAD_CONNECTIONS,
                                  .statusCode = kHttpServiceUnavailable,
                                  .message = "Dead connections maximum limit reached. Either the server is not "
                                             "responding or the network bandwidth is too low. Try after some time."});
        m_deadConnections = 0;
    }
}

void DownloadMonitor::adjustThreadCount() {
    using enum ThreadControlDecision;
    WorkerThreadPool& pool = m_workers.pool();
    const std::uint32_t active = pool.getActiveCount();

    ++m_secondsSinceDecision;
    m_controller.sample(std::chrono::seconds((Clock::now() - m_startTime) / second()),
                        m_data.activity().bytesReceived());
    m_data.observers().notifyRecord(DownloadEvent::THREAD_CONTROL_STATE, m_controller.report());
    if (!m_data.getPreferences().adaptiveThreads ||
        m_secondsSinceDecision <= kSecondsToSettle + active / kThreadsPerFurtherSecond) {
        return;
    }
    const auto decision = m_controller.decide(m_data.getJobPoolContainer().getJobCount(JobKind::SERIALIZATION_JOB));
    if (!decision) {
        return;
    }
    m_secondsSinceDecision = 0;
    if (decision == DAMP && active > 1) {
        getEngineLogger().info("decrementing the thread count. now the active thread count is %d", active - 1);
        pool.deactivateThread();
    } else if (decision == EXCITE && active < pool.getThreadCount()) {
        getEngineLogger().info("incrementing the thread. now the active thread count is %d", active + 1);
        pool.activateNextThread();
    } else if (decision != NOP) {
        m_controller.setState(NOP);
    }
}

void DownloadMonitor::complete() {
    auto& log = getEngineLogger();
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - m_startTime;
    notifyProgress();
    notifyStatistics();

    const bool closed = m_workers.terminateWorkers() == DLE_OK;
    if (!m_data.files().meta().deleteFile()) {
        log.trace("[WARN]: Failed to delete the zoltd file. May be due to some unclosed handle.");
    }
    if (const auto error = closed ? m_data.files().renameToFinalFile()
                                  : m_data.errors().judge(m_data.getOutputFileHandle().getLastError())) {
        log.error("", "An error has occurred while renaming the temporary named downloaded file.");
        publishFailure(FINALIZE_FAILED, *error);
    } else {
        const EnginePreferences& preferences = m_data.getPreferences();
        m_data.observers().notifyText(DownloadEvent::DOWNLOAD_COMPLETE, preferences.finalPath());
        log.info("File download complete: %s size: %" PRIu64 " Bytes, Time Taken:%lf milliseconds ",
                 preferences.serverFullPath.c_str(), m_data.status().progress().downloadedBytes, elapsed.count());
        m_bFinished = true;
        m_data.status().setState(COMPLETED);
    }
    notifyProgress();
}

void DownloadMonitor::publishFailure(DownloadState state, const ErrorStruct& error) {
    m_bFinished = state != PAUSED;
    if (state == FAILED) {
        m_data.files().discardUnresumable();
    }
    m_data.status().setError(error);
    m_data.status().setState(state);
    m_data.observers().notifyRecord(DownloadEvent::DOWNLOAD_ERROR, error);
}

void DownloadMonitor::notifyProgress() {
    m_data.observers().notifyRecord(DownloadEvent::PROGRESS, m_data.status().progress());
}

void DownloadMonitor::notifyStatistics() {
    const auto queued = [this](JobKind kind) {
        return static_cast<std::uint32_t>(m_data.getJobPoolContainer().getJobCount(kind));
    };
    WorkerThreadPool& pool = m_workers.pool();
    m_data.observers().notifyRecord(
        DownloadEvent::QUEUE_STATISTICS,
        QueueStatistics{queued(JobKind::DOWNLOAD_JOB), queued(JobKind::SERIALIZATION_JOB), pool.getActiveCount()});
    for (const auto& [index, thread] : m_data.activity().snapshot()) {
        m_data.observers().notifyRecord(DownloadEvent::THREAD_STATISTICS,
                                        ThreadStatistics{index, pool.getThreadState(index), thread.bytesDownloaded});
    }
}

Clock::duration DownloadMonitor::second() const {
    return kTicksPerSecond * m_data.limits().tick;
}

}  // namespace brakk
