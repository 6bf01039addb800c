#pragma once

#include <cstdint>
#include <stop_token>

#include "download/engine/download_mutex.h"
#include "download/engine/engine_limits.h"

namespace brakk {

enum class JobState {
    PAUSING_STATE = 0,
    IDLE_STATE = 1,
    STOPPING_STATE = 2,
    STOPPED_STATE = 3,
    RUNNING_STATE = 4,
    COMPLETED_STATE = 5,
    ERROR_STATE = 7,   // not worth running again
    PAUSED_STATE = 8,  // the server asked us to come back later
};

enum class JobResult { JOB_DONE = 0, JOB_FAILED = 1, JOB_PAUSED = 2, JOB_CANCELLED = 3 };

enum class JobKind { DOWNLOAD_JOB = 0, SERIALIZATION_JOB = 1 };

// A unit of work, owned by its queue or by the worker that runs it. `begin`, `execute` and `pauseBeforeRetry` are the
// worker's; the others may come from any thread. A job that fails keeps what it has done, for its next attempt.
class BaseJob {
public:
    explicit BaseJob(std::uint32_t id) : m_id(id) {}
    virtual ~BaseJob() = default;

    // Marks the job as running. It is a step of its own so that the worker can take it before other threads can reach
    // the job; `execute` then never overwrites a request to stop.
    void begin();
    virtual JobResult execute(std::uint32_t threadIndex) = 0;
    // How long the worker waits before it runs a failed job again.
    virtual Clock::duration pauseBeforeRetry() const { return std::chrono::milliseconds(10); }

    // Pausing and stopping wake a running job from whatever it waits for.
    bool pauseJob();
    bool resumeJob();
    bool stopJob();
    virtual bool terminate() = 0;

    std::uint32_t id() const { return m_id; }
    JobState state() const;

protected:
    void setState(JobState state);
    // Signalled when the current run is to end early.
    std::stop_token interruption() const;

private:
    bool isEnding() const;  // needs m_mutex

    const std::uint32_t m_id;
    mutable DownloadMutex m_mutex;
    JobState m_state = JobState::IDLE_STATE;         // guarded by m_mutex
    std::stop_source m_interrupt{std::nostopstate};  // guarded by m_mutex
};

}  // namespace brakk
