#include "download/engine/download_job.h"

#include <algorithm>
#include <span>
#include <utility>

#include "download/engine/engine_log.h"
#include "download/engine/http_errors.h"
#include "download/engine/remote_file.h"
#include "utils/text_operations.h"

namespace brakk {
namespace {

using enum DownloadErrorType;
using enum JobResult;
using enum JobState;

constexpr std::uint32_t kChunkThreshold = 256 * 1024;

DownloadErrorRecord wrongAnswer(const HttpDownloader& http, const char* message) {
    getEngineLogger().error("", "%s (http status %d)", message, http.getStatusCode());
    return {.type = ERROR_HTTP_FATAL, .statusCode = http.getStatusCode(), .message = message};
}

RangeResponse describeBody(const HttpDownloader& http) {
    return {http.getStatusCode(), http.getResponseHeader("Content-Range"), http.getResponseHeader("Content-Length")};
}

// Such a body cannot tell its end from a dropped connection.
bool endsByClosing(const HttpDownloader& http) {
    return http.getResponseHeader("Content-Length").empty() && http.getResponseHeader("Transfer-Encoding").empty();
}

// A client may put a Range among its own headers.
bool bringsClientsOwnRange(const HttpDownloader& http, const EnginePreferences& preferences) {
    return http.getStatusCode() == kHttpPartialContent &&
           std::ranges::any_of(preferences.getHeaderArray(), [](const HTTPHeader& header) {
               return StringUtils::EqualsIgnoreCase(header.headerName, "Range");
           });
}

}  // namespace

DownloadJob::DownloadJob(DownloadGlobalData& data, std::shared_ptr<Segment> segment, std::uint32_t alreadyDownloaded)
    : BaseJob(segment->index()),
      m_data(data),
      m_segment(std::move(segment)),
      m_bytesInBuffer(alreadyDownloaded),
      m_bytesHandedOver(alreadyDownloaded),
      m_bOnDiskOnly(alreadyDownloaded > 0) {}

JobResult DownloadJob::execute(std::uint32_t threadIndex) {
    m_threadIndex = threadIndex;
    m_error = {};
    const bool isStream = m_segment->size() == 0 || m_data.getPreferences().singleStream;
    if (!isStream && !m_bOnDiskOnly && m_bytesInBuffer == m_segment->size()) {
        return handOverWholeSegment();
    }

    const std::stop_token stop = interruption();
    bool completed = false;
    // The wait for memory comes first, so that it is not taken for a hung connection.
    if (isStream || m_segment->allocateBuffer(m_data.buffers(), stop)) {
        readBackFromDisk();
    }
    const std::uint64_t progressBefore = isStream ? m_streamHandedOver : m_bytesInBuffer;
    if (isStream || m_segment->buffer()) {
        // A stream has no monitor to find it hung, so its own silence ends it.
        HttpDownloader http(m_data.session(), stop,
                            isStream ? std::optional<Clock::duration>(m_data.limits().inactivity) : std::nullopt);
        m_data.activity().threadStarted(m_threadIndex);
        completed = isStream ? downloadStream(http, stop) : downloadSegment(http);
        m_data.activity().threadEnded(m_threadIndex);
    }
    if (completed) {
        setState(COMPLETED_STATE);
        return JOB_DONE;
    }
    if (m_error.type == ERROR_NONE && stop.stop_requested()) {
        return concludeInterrupted();
    }
    // What arrived before the failure is good, and the writer may as well have it now.
    if (!isStream && m_bytesInBuffer > m_bytesHandedOver && m_bytesInBuffer < m_segment->size()) {
        handOverPending(/*lastChunk=*/false);
    }
    const bool progressed = (isStream ? m_streamHandedOver : m_bytesInBuffer) > progressBefore;
    m_failuresInARow = progressed ? 1 : m_failuresInARow + 1;
    return concludeFailed();
}

Clock::duration DownloadJob::pauseBeforeRetry() const {
    return delayBeforeRetry(m_failuresInARow, m_data.limits().tick);
}

bool DownloadJob::terminate() {
    if (const JobState now = state(); now != STOPPED_STATE && now != COMPLETED_STATE) {
        getEngineLogger().trace("forcing to terminate the download job (%d)", id());
    }
    return stopJob();
}

void DownloadJob::readBackFromDisk() {
    if (!std::exchange(m_bOnDiskOnly, false)) {
        return;
    }
    const std::uint64_t offset = m_segment->start() - m_data.target().part.start;
    if (m_data.getOutputFileHandle().readAt(offset, {m_segment->buffer().get(), m_bytesInBuffer}) != m_bytesInBuffer) {
        getEngineLogger().warn("", "the bytes of segment (%d) cannot be read back. Fetching all of it", id());
        m_bytesInBuffer = 0;
        m_bytesHandedOver = 0;
    }
    m_segment->restore(m_bytesInBuffer);
}

// For bytes that turned out to be wrong. The writes that are queued keep the old buffer.
void DownloadJob::forgetProgress() {
    m_bytesInBuffer = 0;
    m_bytesHandedOver = 0;
    m_segment->releaseBuffer();
}

JobResult DownloadJob::handOverWholeSegment() {
    getEngineLogger().trace("segment (%d)is already downloaded. marking it complete", id());
    setState(STOPPED_STATE);
    if (!handOver(m_segment, {.length = m_segment->size()})) {
        getEngineLogger().error("", "failed to create a serialization job");
        return JOB_FAILED;
    }
    return JOB_DONE;
}

JobResult DownloadJob::concludeInterrupted() {
    const bool cancelled = state() == STOPPING_STATE;
    setState(STOPPED_STATE);
    if (cancelled) {
        getEngineLogger().info("the download job (%d) is cancelled", id());
        return JOB_CANCELLED;
    }
    getEngineLogger().trace("the download job (%d) is PAUSED", id());
    return JOB_PAUSED;
}

JobResult DownloadJob::concludeFailed() {
    const auto enter = [this](JobState state, const char* name) {
        setState(state);
        getEngineLogger().error("", "the download job (%d) failed to execute. The job state is %s ", id(), name);
    };
    const bool backOff = m_error.type == http_backoff_error;
    enter(STOPPED_STATE, "STOPPED_STATE");
    // Credentials that the proxy has refused are not offered again; that could lock the account.
    if (ErrorManager::isFatalErrorType(m_error.type) || m_error.type == ERROR_HTTP_PROXY_AUTH) {
        enter(ERROR_STATE, "ERROR_STATE");
    } else if (backOff) {
        enter(PAUSED_STATE, "PAUSED_STATE");
    }
    // Last, so that the monitor's answer to a back-off cannot come before the state that it is to undo.
    if (m_error.type != ERROR_NONE) {
        m_data.errors().addError(m_error);
    }
    return backOff ? JOB_PAUSED : JOB_FAILED;
}

bool DownloadJob::downloadSegment(HttpDownloader& http) {
    if (!requestMissingBytes(http)) {
        getEngineLogger().trace("downloadAllPendingBytesForOneSegment: failed to init the http downloader for job(%d)",
                                id());
        return false;
    }
    const std::span buffer(m_segment->buffer().get(), m_segment->size());
    for (;;) {
        char surplus = 0;
        const bool full = m_bytesInBuffer == buffer.size();
        const auto [status, count] = http.readData(full ? std::span(&surplus, 1) : buffer.subspan(m_bytesInBuffer));
        if (count > 0) {
            if (full) {
                return fail(wrongAnswer(http, "The server sent more bytes than were asked for"));
            }
            m_bytesInBuffer += count;
            m_data.activity().threadResponded(m_threadIndex, count);
        }
        if (status == ReadStatus::Failed) {
            if (!http.isCancelled()) {
                getEngineLogger().trace("error in downloading by job (%d)", id());
            }
            return fail(http.getError());
        }
        if (status == ReadStatus::End) {
            return m_bytesInBuffer < buffer.size() ? fail(connectionDropped())
                                                   : validate(*m_segment) && handOverPending(/*lastChunk=*/true);
        }
        // The final bytes wait for the end of the body: on disk, they would mark the segment as complete.
        if (m_bytesInBuffer < buffer.size() && m_bytesInBuffer - m_bytesHandedOver >= kChunkThreshold &&
            !handOverPending(/*lastChunk=*/false)) {
            return false;
        }
    }
}

bool DownloadJob::requestMissingBytes(HttpDownloader& http) {
    const ByteRange missing{m_segment->start() + m_bytesInBuffer, m_segment->size() - m_bytesInBuffer};
    if (!http.sendRangedGetRequest(missing, ifRangeFor(m_data.expectedVersion()))) {
        return fail(http.getError());
    }
    if (!m_data.acceptVersion(versionOf(http))) {
        return fail(wrongAnswer(http, "The file has changed on the server"));
    }
    const RangeVerdict verdict = judgeRangeResponse(describeBody(http), missing, m_data.target().fileSize);
    if (verdict == RangeVerdict::Wrong) {
        return fail(wrongAnswer(http, "The server did not send the range that was asked for"));
    }
    return verdict == RangeVerdict::Matches || fail(connectionDropped());
}

bool DownloadJob::handOverPending(bool lastChunk) {
    const std::uint32_t pending = m_bytesInBuffer - m_bytesHandedOver;
    if (!handOver(m_segment, {.offsetInBuffer = m_bytesHandedOver, .length = pending, .lastChunk = lastChunk})) {
        getEngineLogger().error("", "failed to create %s serialization job for download job(%d)",
                                lastChunk ? "the last chunk" : "a partial", id());
        return false;
    }
    m_bytesHandedOver = m_bytesInBuffer;
    // A segment never fetches a byte twice, so all that it hands over is new.
    m_data.errors().resetIntermittentErrors();
    return true;
}

bool DownloadJob::downloadStream(HttpDownloader& http, const std::stop_token& stop) {
    if (!http.sendGetRequest()) {
        getEngineLogger().trace("failed to init the http downloader for download job(%d)", id());
        return fail(http.getError());
    }
    // The size of the file, if the server was asked before: not when the client asked for a stream. A client that asks
    // for a range of its own gets that instead.
    const bool clientsOwnRange = bringsClientsOwnRange(http, m_data.getPreferences());
    const std::uint64_t announced = clientsOwnRange ? 0 : m_data.target().fileSize;
    if (!bringsWholeFile(describeBody(http), announced) && !clientsOwnRange) {
        return fail(wrongAnswer(http, "The server did not send the whole file"));
    }
    std::uint64_t position = 0;
    ReadResult read{ReadStatus::More};
    for (std::uint32_t index = 0; read.status == ReadStatus::More; ++index) {
        const auto segment = getNewSegment(position, index, stop);
        if (!segment) {
            return false;
        }
        std::span room(segment->buffer().get(), segment->size());
        while (read.status == ReadStatus::More && !room.empty()) {
            read = http.readData(room);
            room = room.subspan(read.count);
            m_data.activity().threadResponded(m_threadIndex, read.count);
        }
        segment->setRange(position, segment->size() - room.size(), index);
        position += segment->size();

        const bool ended = read.status == ReadStatus::End;
        const bool endsShort = ended && position < announced;
        const bool cutOff = endsShort && endsByClosing(http);
        const bool otherLength = (endsShort && !cutOff) || (announced != 0 && position > announced);
        if (read.status == ReadStatus::Failed || cutOff || otherLength) {
            getEngineLogger().trace("fatal error in downloading by job (%d)", id());
            segment->releaseBuffer();
            return fail(cutOff        ? connectionDropped()
                        : otherLength ? wrongAnswer(http, "The server sent another length than it had announced")
                                      : http.getError());
        }
        if (!validate(*segment) || !handOverStreamed(segment, ended)) {
            segment->releaseBuffer();
            return false;
        }
    }
    if (http.getResponseHeader("ETag").empty()) {
        getEngineLogger().trace("No ETAG header found in the single stream download.");
    }
    m_data.status().finishJob();
    return true;
}

std::shared_ptr<Segment> DownloadJob::getNewSegment(std::uint64_t position, std::uint32_t index,
                                                    const std::stop_token& stop) {
    auto segment = m_data.segments().createNextSegmentInPool(index);
    if (!segment) {
        getEngineLogger().trace("DownloadJob::getNewSegment : failed to create a new segment");
        return nullptr;
    }
    segment->setRange(position, m_data.getPreferences().client.segmentSize, index);
    return segment->allocateBuffer(m_data.buffers(), stop) ? segment : nullptr;
}

bool DownloadJob::handOverStreamed(const std::shared_ptr<Segment>& segment, bool endsStream) {
    m_data.status().addJob();
    if (!handOver(segment, {.length = segment->size(), .endsStream = endsStream})) {
        m_data.status().finishJob();
        getEngineLogger().error("", "failed to create %s serialization job",
                                endsStream ? "the last chunk" : "a partial");
        return false;
    }
    // A stream that starts again brings what an earlier attempt had brought already.
    if (const std::uint64_t end = segment->start() + segment->size(); end > m_streamHandedOver) {
        m_streamHandedOver = end;
        m_data.errors().resetIntermittentErrors();
    }
    return true;
}

bool DownloadJob::validate(const Segment& segment) {
    const SegmentContent content{segment.size(), segment.index(), segment.buffer().get()};
    if (m_data.observers().notifyRecord(DownloadEvent::SEGMENT_DOWNLOADED, content) == 0) {
        return true;
    }
    getEngineLogger().error("", "download job: failed to validate the segment (%d)", segment.index());
    if (&segment == m_segment.get()) {
        forgetProgress();
    }
    return fail(segmentRefused(segment.index()));
}

bool DownloadJob::handOver(const std::shared_ptr<Segment>& segment, Chunk chunk) {
    const std::uint64_t partStart = m_data.target().part.start;
    if (segment->start() < partStart) {
        getEngineLogger().error("",
                                "segment's (start Download Address) is greater than file part download preference's "
                                "(start Download Address that mean data will be written at wrong location.");
        return false;
    }
    chunk.fileOffset = segment->start() - partStart + chunk.offsetInBuffer;
    if (!m_data.createAndAddSerializationJob(segment, chunk)) {
        return false;
    }
    m_data.addThreadBytes(m_threadIndex, chunk.length);
    return true;
}

// Always false, for the caller to return.
bool DownloadJob::fail(DownloadErrorRecord error) {
    m_error = std::move(error);
    return false;
}

}  // namespace brakk
