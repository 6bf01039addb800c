#pragma once

#include <atomic>
#include <mutex>
#include <stop_token>
#include <thread>

#include "download/engine/download_global_data.h"
#include "download/engine/download_library.h"
#include "download/engine/download_workers.h"

namespace brakk {

// One download; FileDownloader describes the operations.
//
// The API lock only keeps clients apart. None of the download's threads takes it, so they can be joined under it, and
// `stop` and `close` signal their wish before they queue for it, so a `start` that waits for the server gives way.
class FileDownloadManager {
public:
    explicit FileDownloadManager(const EngineLimits& limits = {}) : m_data(limits) {}
    ~FileDownloadManager() { close(); }

    DLEResult init(const DLEParams& params);
    DLEResult setPreference(const DLEPreference& preference);
    DLEResult start();
    DLEResult stop();
    DLEResult close();

    DownloadState waitUntilEnded(std::chrono::milliseconds limit) { return m_data.status().waitUntilEnded(limit); }
    DLEResult getProgress(DownloadProgress& progress);
    DLEResult getError(ErrorStruct& error);

    DownloadGlobalData& data() { return m_data; }

private:
    // Takes the API lock, having told the current run to stop, and any that begins before the lock is won.
    std::unique_lock<DownloadMutex> interruptAndLock();

    // These need the API lock.
    DLEResult refuse(DLEResult result);
    std::stop_token beginRun();
    bool planSegments();
    bool runThisThread(const std::stop_token& stop);
    void joinMonitor();
    // Keeps of the partial files only those that a later start can resume from, or a whole one without its name.
    void closeAll();

    DownloadMutex m_apiMutex;
    std::atomic<bool> m_bInitialized = false;  // changed under m_apiMutex
    DownloadGlobalData m_data;
    DownloadWorkers m_workers{m_data};
    std::thread m_monitor;  // guarded by m_apiMutex

    DownloadMutex m_stopMutex;   // taken after m_apiMutex
    std::stop_source m_stopRun;  // guarded by m_stopMutex
    int m_pendingStops = 0;      // guarded by m_stopMutex
};

}  // namespace brakk
