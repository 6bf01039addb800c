// The steps of DownloadGlobalData that come before the first job.
#include <cinttypes>
#include <mutex>

#include "download/engine/download_global_data.h"
#include "download/engine/engine_log.h"
#include "download/engine/http_downloader.h"
#include "download/engine/remote_file.h"

namespace brakk {

bool DownloadGlobalData::initializeFileDownload(const std::stop_token& stop) {
    if (!m_bInitialized) {
        getEngineLogger().warn("", "DownloadGlobalData::initializeFileDownload : not initialized");
        return false;
    }
    m_status.setState(DownloadState::STOPPED);
    m_status.setError({});
    m_status.expectJobs(0, 0);

    if (m_preferences.client.singleStream) {
        m_preferences.singleStream = true;
        m_target = {};
        m_bRemoteInfoFetched = false;
        getEngineLogger().info("Preference: Client has set the preference for single stream download");
    } else if (!fetchRemoteFileInfo(stop)) {
        return false;
    }
    applyRetryPreferences();
    if (!validatePartDownload() || !prepareFiles()) {
        return false;
    }

    m_errors.reset();
    m_buffers.configure(m_preferences.client.segmentSize,
                        m_preferences.singleStream ? m_limits.singleStreamBufferBytes : m_limits.bufferBytes);
    const std::scoped_lock lock(m_versionMutex);
    m_expectedVersion = m_target.version;
    m_bFileChanged = false;
    return true;
}

bool DownloadGlobalData::fetchRemoteFileInfo(const std::stop_token& stop) {
    if (m_bRemoteInfoFetched) {
        return true;
    }
    auto& log = getEngineLogger();
    // These decide how a status is judged, and the questions below always get their few quick retries.
    m_preferences.singleStream = false;
    m_preferences.noRetrial = false;

    HttpDownloader http(m_session, stop, m_limits.inactivity);
    if (!http.init()) {
        log.error("", "failed to init the http downloader to get file Size");
        return fail(m_errors.judge(http.getError()));
    }
    const auto fileSize = fetchRemoteFileSize(http, stop);
    if (!fileSize) {
        log.trace("failed to retrieve the server file Size");
        return fail(m_errors.judge(http.getError()));
    }
    m_target = {.fileSize = *fileSize, .version = versionOf(http)};
    if (m_target.version.etag.empty()) {
        log.trace("failed to retrieve the ETAG header from the head request");
        m_status.setError(m_errors.judge(http.getError()));
    }
    m_observers.notifyText(DownloadEvent::ETAG_VALUE, "The value of ETAG for the file is " + m_target.version.etag);

    const RangeSupport ranges =
        *fileSize == 0 ? RangeSupport::No : checkByteRangeSupport(http, stop, *fileSize, m_target.version);
    m_preferences.singleStream = ranges != RangeSupport::Yes;
    if (!m_preferences.singleStream) {
        // Some servers name the version only in answer to a GET. Without it, a resume could join two versions.
        learnFrom(m_target.version, versionOf(http));
    }
    // A probe that was cut short or went unanswered says nothing of ranges. A fresh download may go on as a stream,
    // but one that would discard a resumable file waits for a better answer.
    m_unansweredProbe.reset();
    if (ranges == RangeSupport::Unknown) {
        m_unansweredProbe = m_errors.judge(http.getError());
    }
    m_bRemoteInfoFetched = ranges != RangeSupport::Unknown && !stop.stop_requested();
    return !stop.stop_requested();
}

void DownloadGlobalData::applyRetryPreferences() {
    const DLEPreference& client = m_preferences.client;
    m_preferences.noRetrial = client.noRetrialOnHttpErrors;
    if (m_preferences.noRetrial) {
        getEngineLogger().info("Preference: Client has set the preference for No Retrial on Specific HTTP Errors");
    }
    m_preferences.maxRetryAfter = client.maxRetryAfter != 0 ? client.maxRetryAfter : kDefaultMaxRetryAfter;
    if (m_preferences.maxRetryAfter != kDefaultMaxRetryAfter) {
        getEngineLogger().info(
            "Preference: Client has set the preference for Max Retrial Value for Retry-After header handling. Val = %u",
            m_preferences.maxRetryAfter);
    }
}

bool DownloadGlobalData::validatePartDownload() {
    auto& log = getEngineLogger();
    const ByteRange requested{m_preferences.client.downloadStartAddress, m_preferences.client.noOfBytesToDownload};
    const ByteRange wholeFile{0, m_target.fileSize};
    log.trace("Validating preference for startAddress=%" PRIu64 " and bytesToDownload=%" PRIu64
              " for fileSize=%" PRIu64,
              requested.start, requested.size, m_target.fileSize);

    if (requested == ByteRange{} || requested == wholeFile) {
        m_target.part = wholeFile;
        return true;
    }
    if (m_preferences.singleStream) {
        constexpr const char* kMessage = "File part download is not supported by the server";
        log.info("%s", kMessage);
        return fail({.errorCode = kErrorPartNotSupported, .errorMessage = kMessage});
    }
    const auto part = resolvePart(requested, m_target.fileSize);
    if (!part) {
        constexpr const char* kMessage = "File Part to be downloaded doesn't falls in the range of File size";
        log.trace("%s", kMessage);
        return fail({.errorCode = kErrorInvalidRequest, .errorMessage = kMessage});
    }
    m_target.part = *part;
    return true;
}

bool DownloadGlobalData::prepareFiles() {
    if (m_unansweredProbe && m_files.mayHoldAResume()) {
        getEngineLogger().info("the range probe got no answer, so the files of the earlier attempt are kept for later");
        return fail(*m_unansweredProbe);
    }
    m_preferences.freshStart = !m_files.adopt(m_target);
    if (auto error = m_preferences.freshStart ? m_files.createFresh(m_target) : std::nullopt) {
        m_files.discardUnresumable();
        return fail(std::move(*error));
    }
    if (!m_files.output().open(m_preferences.tempPath())) {
        getEngineLogger().error("", "failed to init the file handle for the output file");
        m_files.discardUnresumable();
        return fail(m_errors.judge(m_files.output().getLastError()));
    }
    return true;
}

}  // namespace brakk
