#pragma once

#include "download/engine/download_global_data.h"
#include "download/engine/worker_thread.h"
#include "download/engine/worker_thread_pool.h"

namespace brakk {

// The downloader threads and the writer of one download. They have one owner at a time: the monitor for as long as it
// runs, and the manager before it starts the monitor and after it has joined it.
class DownloadWorkers {
public:
    explicit DownloadWorkers(DownloadGlobalData& data);

    // The writer starts working; the downloader threads wait to be activated.
    bool start();
    // Returns when no job runs any more.
    void pause();
    // Joins all threads and closes the shared state. Harmless when there are none.
    DLEResult terminateWorkers();

    WorkerThreadPool& pool() { return m_pool; }

private:
    DownloadGlobalData& m_data;
    WorkerThread m_writer;
    WorkerThreadPool m_pool;
};

}  // namespace brakk
