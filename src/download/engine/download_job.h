#pragma once

#include <memory>
#include <stop_token>

#include "download/engine/base_job.h"
#include "download/engine/download_global_data.h"
#include "download/engine/http_downloader.h"

namespace brakk {

// Fetches the missing bytes of one segment and queues them for the writer, or, as the only job of a single-stream
// download, the whole file. No byte of a response is used before its head has been found to match the request.
//
// A segment that failed, was paused or was cancelled goes on from the bytes it has; a stream starts again from its
// first byte. Only bytes that the download did not have before count as progress: they clear the count of intermittent
// errors, and an attempt that brings none waits longer than the one before it.
class DownloadJob final : public BaseJob {
public:
    // The first `alreadyDownloaded` bytes of the segment are on disk, and the job reads them back before it fetches
    // the rest. If they cannot be read, it fetches the whole segment.
    DownloadJob(DownloadGlobalData& data, std::shared_ptr<Segment> segment, std::uint32_t alreadyDownloaded);

    JobResult execute(std::uint32_t threadIndex) override;
    Clock::duration pauseBeforeRetry() const override;
    bool terminate() override;

private:
    JobResult handOverWholeSegment();
    JobResult concludeInterrupted();
    JobResult concludeFailed();

    void readBackFromDisk();
    void forgetProgress();

    // Each is true when its work is done. Otherwise m_error holds the cause, unless that was an interruption or a lack
    // of memory.
    bool downloadSegment(HttpDownloader& http);
    bool requestMissingBytes(HttpDownloader& http);
    bool handOverPending(bool lastChunk);

    bool downloadStream(HttpDownloader& http, const std::stop_token& stop);
    std::shared_ptr<Segment> getNewSegment(std::uint64_t position, std::uint32_t index, const std::stop_token& stop);
    bool handOverStreamed(const std::shared_ptr<Segment>& segment, bool endsStream);

    bool validate(const Segment& segment);
    bool handOver(const std::shared_ptr<Segment>& segment, Chunk chunk);
    bool fail(DownloadErrorRecord error);

    DownloadGlobalData& m_data;
    const std::shared_ptr<Segment> m_segment;
    std::uint32_t m_threadIndex = 0;
    std::uint32_t m_bytesInBuffer;
    std::uint32_t m_bytesHandedOver;
    bool m_bOnDiskOnly;                    // the bytes that it has are not in the buffer yet
    std::uint64_t m_streamHandedOver = 0;  // the furthest that any attempt at a stream has come
    std::uint32_t m_failuresInARow = 0;    // of attempts that brought nothing new
    DownloadErrorRecord m_error;
};

}  // namespace brakk
