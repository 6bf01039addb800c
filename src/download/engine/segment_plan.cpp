/*
 * Decides how many segments a download has and turns them into jobs one at a time. Either plan
 * function first calls begin, which sizes the segment pool and rewinds the cursor m_next, and then
 * publishes the number of jobs in m_jobsToMake. Worker threads afterwards call makeNextJob, which
 * moves the cursor on under m_mutex and lets makeJob fill a pool segment. On a resume the records
 * of the meta file are read twice: in batches to count the jobs, and singly when each job is made.
 */
#include "download/engine/segment_plan.h"

#include <array>
#include <cinttypes>
#include <mutex>
#include <new>

#include "download/engine/download_global_data.h"
#include "download/engine/download_job.h"
#include "download/engine/engine_log.h"

namespace brakk {
namespace {

// Records read at a time when a resume counts what is on disk.
constexpr std::uint32_t kRecordsPerRead = 4096;

}  // namespace

bool SegmentPlan::planFresh() {
    if (!m_data.getPreferences().singleStream) {
        getEngineLogger().trace("Segment Size for current session is %d", m_data.getPreferences().client.segmentSize);
    }
    if (!begin(/*resume=*/false)) {
        return false;
    }
    getEngineLogger().trace("number of segments created %u", m_count);
    m_data.status().expectJobs(m_count, 0);
    m_jobsToMake = m_count;
    return true;
}

// Only counts, and makes no job. A record equal to the segment's size means the segment is whole,
// and any other value means one more job, so this test has to agree with the one in makeJob or
// m_jobsToMake would not come down to 0.
bool SegmentPlan::planResume() {
    auto& log = getEngineLogger();
    if (!begin(/*resume=*/true)) {
        return false;
    }
    log.trace("num of jobs to be created is %" PRIu64,
              m_data.target().part.size / m_data.getPreferences().client.segmentSize);

    std::uint32_t jobs = 0;
    std::uint64_t bytesInWholeSegments = 0;
    std::array<std::uint64_t, kRecordsPerRead> records{};
    for (std::uint32_t first = 0; first < m_count; first += kRecordsPerRead) {
        // The last batch is cut to what remains: 10000 segments are read as 4096, 4096 and 1808
        // records.
        const std::span batch = std::span(records).first(std::min(kRecordsPerRead, m_count - first));
        m_data.files().meta().readSegmentRecords(first, batch);
        for (std::uint32_t index = first; const std::uint64_t recorded : batch) {
            if (recorded == segmentSize(index)) {
                log.trace("already downloaded bytes for segment %d is %" PRIu64, index, recorded);
                bytesInWholeSegments += recorded;
            } else {
                ++jobs;
            }
            ++index;
        }
    }
    m_data.status().expectJobs(jobs, bytesInWholeSegments);
    m_jobsToMake = jobs;
    // Observers hear at once of the bytes that were on disk, before any job has run.
    m_data.observers().notifyRecord(DownloadEvent::PROGRESS, m_data.status().progress());
    log.trace("number of jobs created when resuming from disk  are %d", jobs);
    return true;
}

void SegmentPlan::clear() {
    const std::scoped_lock lock(m_mutex);
    m_next = m_count = 0;
    m_jobsToMake = 0;
}

// The handler belongs to the whole function, so the lock is already released when it runs and
// clear can take m_mutex again.
std::unique_ptr<BaseJob> SegmentPlan::makeNextJob() try {
    const std::scoped_lock lock(m_mutex);
    while (m_next < m_count) {
        // Null means a segment that is whole on disk. The loop passes over it without touching
        // m_jobsToMake, which never counted it.
        if (auto job = makeJob(m_next++)) {
            --m_jobsToMake;
            return job;
        }
    }
    return nullptr;
} catch (const std::bad_alloc&) {
    // A worker that found no job and waited for more would otherwise come back at once, for ever.
    getEngineLogger().error("", "failed to create a new segment");
    // With nothing left to make, canMakeMore turns false for the other workers too.
    clear();
    m_data.errors().addError(
        {.type = DownloadErrorType::ERROR_FATAL,
         .message = "Failed to create the download jobs for the current file. Some unknown error."});
    return nullptr;
}

// The old plan is cleared before the pool is resized, so a failure leaves an empty plan and not
// one that points at missing slots.
bool SegmentPlan::begin(bool resume) {
    const EnginePreferences& preferences = m_data.getPreferences();
    const std::uint64_t count =
        preferences.singleStream ? 1 : segmentCount(m_data.target().part, preferences.client.segmentSize);
    clear();
    if (!m_data.segments().init(count)) {
        return false;
    }
    const std::scoped_lock lock(m_mutex);
    m_bResume = resume;
    // Nothing is lost in the cast, since init refuses a count that does not fit 32 bits.
    m_count = static_cast<std::uint32_t>(count);
    return true;
}

std::unique_ptr<BaseJob> SegmentPlan::makeJob(std::uint32_t index) {
    const std::uint32_t size = segmentSize(index);
    std::uint64_t onDisk = 0;
    if (m_bResume) {
        onDisk = m_data.files().meta().readSegmentRecord(index);
        if (onDisk == size) {
            return nullptr;
        }
        if (onDisk > size) {
            onDisk = 0;  // a damaged record counts for nothing
        }
        if (onDisk > 0) {
            getEngineLogger().trace("partially downloaded bytes for segment %d is %" PRIu64, index, onDisk);
        }
    }
    auto segment = m_data.segments().createAndGetSegmentFromPool(index);
    if (!segment) {
        // Joins the path of a real allocation failure, so makeNextJob ends the plan in both cases.
        throw std::bad_alloc();
    }
    // The one segment of a stream has no size.
    const ByteRange range = m_data.getPreferences().singleStream
                                ? ByteRange{}
                                : segmentRange(m_data.target().part, m_data.getPreferences().client.segmentSize, index);
    segment->setRange(range.start, range.size, index);
    // The job gets the number of bytes already on disk, which is 0 for a fresh download.
    return std::make_unique<DownloadJob>(m_data, std::move(segment), static_cast<std::uint32_t>(onDisk));
}

std::uint32_t SegmentPlan::segmentSize(std::uint32_t index) const {
    return static_cast<std::uint32_t>(
        segmentRange(m_data.target().part, m_data.getPreferences().client.segmentSize, index).size);
}

}  // namespace brakk
