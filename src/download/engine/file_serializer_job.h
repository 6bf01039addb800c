#pragma once

#include <memory>

#include "download/engine/base_job.h"
#include "download/engine/download_global_data.h"

namespace brakk {

// Writes one chunk to the temp file and only then records it in the meta file. It holds on to the buffer, so its bytes
// stay as they were whatever becomes of the job that fetched them. After a failed write it can simply run again.
class FileSerializerJob final : public BaseJob {
public:
    FileSerializerJob(DownloadGlobalData& data, std::shared_ptr<Segment> segment, const Chunk& chunk);

    JobResult execute(std::uint32_t threadIndex) override;
    bool terminate() override { return true; }

private:
    bool write();
    void acceptSegment();
    void fetchSegmentAgain();

    DownloadGlobalData& m_data;
    const std::shared_ptr<Segment> m_segment;
    const Buffer m_buffer;
    const Chunk m_chunk;
};

}  // namespace brakk
