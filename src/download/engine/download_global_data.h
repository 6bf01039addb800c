#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "download/engine/buffer_pool.h"
#include "download/engine/download_events.h"
#include "download/engine/download_files.h"
#include "download/engine/download_status.h"
#include "download/engine/engine_limits.h"
#include "download/engine/engine_preferences.h"
#include "download/engine/error_lists.h"
#include "download/engine/http_session.h"
#include "download/engine/job_pool_container.h"
#include "download/engine/segment_plan.h"
#include "download/engine/segment_pool.h"
#include "download/engine/thread_activity.h"

namespace brakk {

// A run of bytes in a segment's buffer, and where it goes in the temp file.
struct Chunk {
    std::uint32_t offsetInBuffer = 0;
    std::uint32_t length = 0;
    std::uint64_t fileOffset = 0;
    bool lastChunk = true;    // of its segment
    bool endsStream = false;  // the file ends here
};

// Everything that the threads of one download share. Each component guards itself. The preferences and the target
// change only in the operations that are marked as being for a download at rest, when it has no threads.
class DownloadGlobalData {
public:
    explicit DownloadGlobalData(const EngineLimits& limits) : m_limits(limits) {
        m_jobs.setSource(JobKind::DOWNLOAD_JOB, m_plan);
    }

    // --- At rest. A failure leaves its reason in status().

    // Forgets any earlier download.
    bool init(const DLEParams& params);
    void setPreference(const DLEPreference& preference) { m_preferences.applyPreference(preference); }
    // Asks the server about the file, chooses the mode and the range, and opens the files, old or new.
    bool initializeFileDownload(const std::stop_token& stop);
    // Drops jobs, segments, memory and connections, and closes the files.
    bool close();

    // --- From any thread.

    bool createAndAddDownloadingJob(std::shared_ptr<Segment> segment, std::uint32_t alreadyDownloaded, bool atFront);
    // With the last chunk, the segment's buffer passes to the writer.
    bool createAndAddSerializationJob(const std::shared_ptr<Segment>& segment, const Chunk& chunk);
    void addThreadBytes(std::uint32_t threadIndex, std::uint64_t count);
    void resetProgressIfSingleStream();

    // False, now and in `sawFileChange` from then on, if a response names another version of the file than the ones
    // before it. A response that names none proves nothing and passes.
    bool acceptVersion(const FileVersion& answer);
    bool sawFileChange() const { return m_bFileChanged; }
    // The version that the bytes so far belong to, as far as the answers have named it.
    FileVersion expectedVersion() const;

    const EngineLimits& limits() const { return m_limits; }
    const EnginePreferences& getPreferences() const { return m_preferences; }
    const DownloadTarget& target() const { return m_target; }
    JobPoolContainer& getJobPoolContainer() { return m_jobs; }
    FileHandle& getOutputFileHandle() { return m_files.output(); }
    DownloadFiles& files() { return m_files; }
    BufferPool& buffers() { return m_buffers; }
    SegmentPool& segments() { return m_segments; }
    // After the preparation, this decides which jobs the downloader threads get.
    SegmentPlan& plan() { return m_plan; }
    HttpSession& session() { return m_session; }
    DownloadStatus& status() { return m_status; }
    ErrorLists& errors() { return m_errors; }
    ThreadActivityMap& activity() { return m_activity; }
    ObserverList& observers() { return m_observers; }

private:
    bool fetchRemoteFileInfo(const std::stop_token& stop);
    void applyRetryPreferences();
    bool validatePartDownload();
    bool prepareFiles();
    bool fail(ErrorStruct error);

    const EngineLimits m_limits;
    EnginePreferences m_preferences;
    DownloadTarget m_target;
    bool m_bInitialized = false;
    bool m_bRemoteInfoFetched = false;
    std::optional<ErrorStruct> m_unansweredProbe;  // of the latest question about the file

    mutable DownloadMutex m_versionMutex;
    FileVersion m_expectedVersion;  // guarded by m_versionMutex
    std::atomic<bool> m_bFileChanged = false;

    BufferPool m_buffers;  // before all that holds buffers
    SegmentPool m_segments;
    SegmentPlan m_plan{*this};  // before the queue that it fills
    JobPoolContainer m_jobs;
    DownloadFiles m_files{m_preferences};
    HttpSession m_session{m_preferences};
    DownloadStatus m_status;
    ErrorLists m_errors;
    ThreadActivityMap m_activity;
    ObserverList m_observers;
};

}  // namespace brakk
