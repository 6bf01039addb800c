#include "download/engine/download_global_data.h"

#include <mutex>
#include <new>

#include "download/engine/download_job.h"
#include "download/engine/engine_log.h"
#include "download/engine/file_serializer_job.h"

namespace brakk {

bool DownloadGlobalData::init(const DLEParams& params) {
    m_preferences = {};
    m_bRemoteInfoFetched = false;
    m_status.setError({});
    m_status.expectJobs(0, 0);
    m_bInitialized = m_preferences.initFromParams(params);
    if (!m_bInitialized) {
        getEngineLogger().warn("", "failed to init the pref of Brakk");
        return fail({.errorCode = kErrorInvalidRequest,
                     .errorMessage = "Input parameter structure contains invalid values as preference"});
    }
    return true;
}

bool DownloadGlobalData::close() {
    m_plan.clear();
    m_jobs.deleteAllJobs();
    m_segments.clear();
    m_buffers.trim();
    m_session.close();
    m_bRemoteInfoFetched = false;  // the file may change before the next run
    return m_files.close();
}

bool DownloadGlobalData::createAndAddDownloadingJob(std::shared_ptr<Segment> segment, std::uint32_t alreadyDownloaded,
                                                    bool atFront) try {
    if (!segment) {
        getEngineLogger().trace("JobPoolContainer::createAndAddDownloadingJob : invalid param");
        return false;
    }
    auto job = std::make_unique<DownloadJob>(*this, std::move(segment), alreadyDownloaded);
    return atFront ? m_jobs.enqueueJobAtFront(std::move(job), JobKind::DOWNLOAD_JOB)
                   : m_jobs.enqueueJob(std::move(job), JobKind::DOWNLOAD_JOB);
} catch (const std::bad_alloc&) {
    return false;
}

bool DownloadGlobalData::createAndAddSerializationJob(const std::shared_ptr<Segment>& segment, const Chunk& chunk) try {
    if (!segment || !segment->buffer()) {
        getEngineLogger().trace("JobPoolContainer::createAndAddSerializationJob : invalid param");
        return false;
    }
    auto job = std::make_unique<FileSerializerJob>(*this, segment, chunk);
    if (chunk.lastChunk) {
        segment->releaseBuffer();
    }
    return m_jobs.enqueueJob(std::move(job), JobKind::SERIALIZATION_JOB);
} catch (const std::bad_alloc&) {
    getEngineLogger().trace("DownloadGlobalData::createAndAddSerializationJob : failed to create a job");
    return false;
}

void DownloadGlobalData::addThreadBytes(std::uint32_t threadIndex, std::uint64_t count) {
    m_activity.addThreadBytes(threadIndex, count);
}

void DownloadGlobalData::resetProgressIfSingleStream() {
    if (m_preferences.singleStream) {
        m_status.resetProgress();
    }
}

bool DownloadGlobalData::acceptVersion(const FileVersion& answer) {
    const std::scoped_lock lock(m_versionMutex);
    if (isOtherVersion(m_expectedVersion, answer)) {
        m_bFileChanged = true;
        return false;
    }
    learnFrom(m_expectedVersion, answer);
    return true;
}

FileVersion DownloadGlobalData::expectedVersion() const {
    const std::scoped_lock lock(m_versionMutex);
    return m_expectedVersion;
}

// Always false, for the caller to return.
bool DownloadGlobalData::fail(ErrorStruct error) {
    m_status.setError(std::move(error));
    return false;
}

}  // namespace brakk
