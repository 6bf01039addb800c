#include "download/engine/file_download_manager.h"

#include <mutex>
#include <system_error>

#include "download/engine/download_monitor.h"
#include "download/engine/engine_log.h"
#include "utils/process_end.h"

namespace brakk {

using enum DownloadState;

DLEResult FileDownloadManager::init(const DLEParams& params) {
    auto& log = getEngineLogger();
    const std::scoped_lock lock(m_apiMutex);
    if (m_bInitialized) {
        log.trace("FileDownloadManager::init : already initialized");
        return DLE_ALREADY_INITIALIZED;
    }
    if (!m_data.init(params)) {
        return DLE_FAILED;
    }
    m_bInitialized = true;
    log.info("The file to be downloaded is %s", params.serverFullPath.c_str());
    log.info("Going to download the file at %s/%s", params.targetFolder.c_str(), params.targetFileName.c_str());
    return DLE_OK;
}

DLEResult FileDownloadManager::setPreference(const DLEPreference& preference) {
    const std::scoped_lock lock(m_apiMutex);
    if (!m_bInitialized) {
        return refuse(DLE_NOT_INITIALIZED);
    }
    if (m_data.status().state() == RUNNING) {
        return refuse(DLE_RUNNING);
    }
    m_data.setPreference(preference);
    return DLE_OK;
}

DLEResult FileDownloadManager::start() {
    const std::scoped_lock lock(m_apiMutex);
    if (!m_bInitialized) {
        return refuse(DLE_NOT_INITIALIZED);
    }
    if (const DownloadState state = m_data.status().state(); state != STOPPED && state != COMPLETED) {
        return refuse(DLE_ALREADY_INITIALIZED);
    }
    if (m_monitor.joinable()) {
        getEngineLogger().trace("FileDownloadManager::runThisThread thread is already running. Closing it first");
        joinMonitor();
    }

    const std::stop_token stop = beginRun();
    if (!m_data.initializeFileDownload(stop)) {
        getEngineLogger().error("", "failed to init the global file data for downloading");
        return DLE_FAILED;
    }
    if (!planSegments()) {
        m_data.status().setError(
            {.errorCode = kErrorJobCreation,
             .errorMessage = "Failed to create the download jobs for the current file. Some unknown error.",
             .action = ErrorAction::ACTION_FATAL});
        closeAll();
        return DLE_SEGMENT_FAILED;
    }
    if (!m_workers.start() || !runThisThread(stop)) {
        closeAll();
        return DLE_FAILED;
    }
    return DLE_OK;
}

DLEResult FileDownloadManager::stop() {
    const auto lock = interruptAndLock();
    if (!m_bInitialized) {
        return DLE_NOT_INITIALIZED;
    }
    if (m_data.status().state() == STOPPED) {
        getEngineLogger().trace("already stopped. No need to stop now");
        return DLE_NOTHING_TO_DO;
    }
    joinMonitor();
    const DLEResult result = m_workers.terminateWorkers();
    if (result != DLE_OK) {
        getEngineLogger().trace("failed to stop the file downloader");
    }
    m_data.files().cleanupOutputFiles();
    m_data.status().setState(STOPPED);
    return result;
}

DLEResult FileDownloadManager::close() {
    const auto lock = interruptAndLock();
    closeAll();
    return DLE_OK;
}

DLEResult FileDownloadManager::getProgress(DownloadProgress& progress) {
    if (!m_bInitialized) {
        return DLE_NOTHING_TO_DO;
    }
    progress = m_data.status().progress();
    return DLE_OK;
}

DLEResult FileDownloadManager::getError(ErrorStruct& error) {
    error = m_data.status().error();
    return DLE_OK;
}

std::unique_lock<DownloadMutex> FileDownloadManager::interruptAndLock() {
    std::unique_lock stopLock(m_stopMutex);
    ++m_pendingStops;
    m_stopRun.request_stop();
    stopLock.unlock();

    std::unique_lock apiLock(m_apiMutex);
    // Under the API lock: a run that began after this call had left would be stopped, but never torn down.
    stopLock.lock();
    --m_pendingStops;
    return apiLock;
}

DLEResult FileDownloadManager::refuse(DLEResult result) {
    m_data.status().setError(
        {.errorCode = kErrorInvalidRequest,
         .errorMessage = result == DLE_NOT_INITIALIZED
                             ? "download yet not initialized"
                             : "download is in running state. Should be paused before any preference can be set"});
    return result;
}

std::stop_token FileDownloadManager::beginRun() {
    const std::scoped_lock lock(m_stopMutex);
    m_stopRun = std::stop_source();
    if (m_pendingStops > 0) {
        m_stopRun.request_stop();
    }
    return m_stopRun.get_token();
}

bool FileDownloadManager::planSegments() {
    SegmentPlan& plan = m_data.plan();
    return m_data.getPreferences().freshStart ? plan.planFresh() : plan.planResume();
}

bool FileDownloadManager::runThisThread(const std::stop_token& stop) try {
    getEngineLogger().trace("starting the mac thread");
    m_data.status().setState(RUNNING);
    m_monitor = TavikUtils::process_end::spawn([this, stop] { DownloadMonitor(m_data, m_workers, stop).run(); });
    return true;
} catch (const std::system_error& error) {
    getEngineLogger().error("", "failed to create the file download thread. Fatal Error. %d", error.code().value());
    return false;
}

void FileDownloadManager::joinMonitor() try {
    if (m_monitor.joinable()) {
        m_monitor.join();
    }
} catch (const std::system_error&) {
    getEngineLogger().error("", "failed to join with the current worker thread");
}

void FileDownloadManager::closeAll() {
    if (!m_bInitialized) {
        return;
    }
    joinMonitor();
    const DownloadState state = m_data.status().state();
    if (state != COMPLETED && state != STOPPED && state != FINALIZE_FAILED) {
        getEngineLogger().trace("download is not complete and hence stopping the download now");
    }
    m_workers.terminateWorkers();
    // A file that lacks only its final name stays for the client.
    if (state != FINALIZE_FAILED) {
        m_data.files().discardUnresumable();
    }
    m_data.status().setState(STOPPED);
    m_bInitialized = false;
}

}  // namespace brakk
