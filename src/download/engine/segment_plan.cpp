#include "download/engine/segment_plan.h"

#include <cinttypes>

#include "download/engine/engine_log.h"

namespace brakk {
namespace {

std::uint64_t countSegments(const DownloadGlobalData& data) {
    const EnginePreferences& preferences = data.getPreferences();
    return preferences.singleStream ? 1 : segmentCount(data.target().part, preferences.client.segmentSize);
}

// The one segment of a stream has no size.
std::shared_ptr<Segment> makeSegment(DownloadGlobalData& data, std::uint32_t index) {
    const EnginePreferences& preferences = data.getPreferences();
    const std::uint32_t segmentSize = preferences.client.segmentSize;
    const ByteRange range =
        preferences.singleStream ? ByteRange{} : segmentRange(data.target().part, segmentSize, index);
    auto segment = data.segments().createAndGetSegmentFromPool(index);
    if (segment) {
        segment->setRange(range.start, range.size, index);
    } else {
        const bool isRemainder = range.size != 0 && range.size < segmentSize;
        getEngineLogger().error("", "failed to create %s segment", isRemainder ? "the last" : "a new");
    }
    return segment;
}

bool restoreFromTempFile(DownloadGlobalData& data, Segment& segment, std::uint32_t count) {
    getEngineLogger().trace("partially downloaded bytes for segment %d is %d", segment.index(), count);
    Buffer buffer = data.buffers().acquireInAdvance();
    const std::uint64_t offset = segment.start() - data.target().part.start;
    if (!buffer || data.getOutputFileHandle().readAt(offset, {buffer.get(), count}) != count) {
        return false;
    }
    segment.restore(std::move(buffer), count);
    return true;
}

}  // namespace

bool createSegments(DownloadGlobalData& data) {
    if (!data.getPreferences().singleStream) {
        getEngineLogger().trace("Segment Size for current session is %d", data.getPreferences().client.segmentSize);
    }
    const std::uint64_t count = countSegments(data);
    if (!data.segments().init(count)) {
        return false;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        if (!data.createAndAddDownloadingJob(makeSegment(data, index), 0, /*atFront=*/false)) {
            return false;
        }
    }
    getEngineLogger().trace("number of segments created %" PRIu64, count);
    data.status().expectJobs(count, 0);
    return true;
}

bool createSegmentsFromDisk(DownloadGlobalData& data) {
    auto& log = getEngineLogger();
    const std::uint64_t count = countSegments(data);
    if (!data.segments().init(count)) {
        return false;
    }
    log.trace("num of jobs to be created is %" PRIu64,
              data.target().part.size / data.getPreferences().client.segmentSize);

    std::uint32_t jobs = 0;
    std::uint64_t bytesInWholeSegments = 0;
    for (std::uint32_t index = 0; index < count; ++index) {
        const auto segment = makeSegment(data, index);
        if (!segment) {
            return false;
        }
        const std::uint64_t recorded = data.files().meta().readSegmentRecord(index);
        if (recorded == segment->size()) {
            log.trace("already downloaded bytes for segment %d is %d", index, segment->size());
            bytesInWholeSegments += recorded;
            data.segments().freeSegmentInPool(index);
            continue;
        }
        // A record larger than its segment is damaged and counts for nothing.
        const bool partial = recorded > 0 && recorded < segment->size();
        if ((partial && !restoreFromTempFile(data, *segment, recorded)) ||
            !data.createAndAddDownloadingJob(segment, segment->restoredBytes(), /*atFront=*/false)) {
            return false;
        }
        ++jobs;
    }
    data.status().expectJobs(jobs, bytesInWholeSegments);
    data.observers().notifyRecord(DownloadEvent::PROGRESS, data.status().progress());
    log.trace("number of jobs created when resuming from disk  are %d", jobs);
    return true;
}

}  // namespace brakk
