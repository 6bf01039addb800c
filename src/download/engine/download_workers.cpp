#include "download/engine/download_workers.h"

#include <algorithm>

#include "download/engine/engine_log.h"

namespace brakk {

DownloadWorkers::DownloadWorkers(DownloadGlobalData& data)
    : m_data(data),
      m_writer(JobKind::SERIALIZATION_JOB, data.getJobPoolContainer()),
      m_pool(data.getJobPoolContainer()) {}

bool DownloadWorkers::start() {
    auto& log = getEngineLogger();
    if (!m_writer.run()) {
        log.error("", "failed to init file serializer thread");
        return false;
    }
    m_writer.resume();
    log.trace("file serializer thread id is %d", m_writer.index());

    const std::uint32_t count = std::min(m_data.getPreferences().client.threadCount, m_data.status().jobsRemaining());
    m_data.activity().reset(count);
    log.trace("Number of downloader threads are %d", count);
    m_data.observers().notifyObservers(DownloadEvent::DOWNLOAD_STARTED);
    if (!m_pool.createThreads(count)) {
        log.trace("failed to init thread pool");
        return false;
    }
    return true;
}

void DownloadWorkers::pause() {
    m_pool.pauseAll();
    m_writer.pause();
    m_writer.waitUntilPaused();
}

DLEResult DownloadWorkers::terminateWorkers() {
    m_pool.closeAll();
    getEngineLogger().trace("waiting to terminate file serializer job");
    m_writer.terminate();
    if (!m_data.close()) {
        getEngineLogger().error("", "failed to close the download global data");
        return DLE_SEGMENT_FAILED;
    }
    return DLE_OK;
}

}  // namespace brakk
