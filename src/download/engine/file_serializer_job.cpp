#include "download/engine/file_serializer_job.h"

#include "download/engine/engine_log.h"

namespace brakk {

FileSerializerJob::FileSerializerJob(DownloadGlobalData& data, std::shared_ptr<Segment> segment, const Chunk& chunk)
    : BaseJob(segment->index()),
      m_data(data),
      m_segment(std::move(segment)),
      m_buffer(m_segment->buffer()),
      m_chunk(chunk) {}

JobResult FileSerializerJob::execute(std::uint32_t /*threadIndex*/) {
    if (!write()) {
        m_data.errors().addError(m_data.getOutputFileHandle().getLastError());
        getEngineLogger().error("", "the fileS job (%d) failed to execute ", id());
        return JobResult::JOB_FAILED;
    }
    // The chunks of a segment arrive in order, so all that lies before this one is on disk too.
    m_data.files().recordProgress(id(), m_chunk.offsetInBuffer + m_chunk.length);

    if (m_chunk.lastChunk) {
        const SegmentContent content{m_segment->size(), id(), m_buffer.get()};
        if (m_data.observers().notifyRecord(DownloadEvent::SEGMENT_WRITTEN, content) == 0) {
            acceptSegment();
        } else {
            fetchSegmentAgain();
        }
    }
    setState(JobState::COMPLETED_STATE);
    return JobResult::JOB_DONE;
}

bool FileSerializerJob::write() {
    FileHandle& file = m_data.getOutputFileHandle();
    // An earlier attempt at a stream, or a HEAD that promised more, may have left the file longer than it should be.
    return file.writeAt(m_chunk.fileOffset, {m_buffer.get() + m_chunk.offsetInBuffer, m_chunk.length}) &&
           (!m_chunk.endsStream || file.setLength(m_chunk.fileOffset + m_chunk.length));
}

void FileSerializerJob::acceptSegment() {
    m_data.segments().freeSegmentInPool(id());
    if (m_data.getPreferences().singleStream) {
        m_data.status().finishStreamSegment(m_chunk.fileOffset + m_chunk.length);
    } else {
        m_data.status().finishSegment(m_segment->size());
    }
}

void FileSerializerJob::fetchSegmentAgain() {
    m_data.errors().addError(segmentRefused(id()));
    getEngineLogger().error("", "failed to validate the segment (%d)", id());
    m_data.files().recordProgress(id(), 0);
    if (!m_data.createAndAddDownloadingJob(m_segment, 0, /*atFront=*/true)) {
        getEngineLogger().error("", "failed to create a new downloading job. Fatal Error");
        m_data.errors().addError({.type = DownloadErrorType::ERROR_FATAL});
    }
}

}  // namespace brakk
