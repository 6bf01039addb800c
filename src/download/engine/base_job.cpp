#include "download/engine/base_job.h"

#include <mutex>

#include "download/engine/engine_log.h"

namespace brakk {

using enum JobState;

void BaseJob::begin() {
    const std::scoped_lock lock(m_mutex);
    m_state = RUNNING_STATE;
    m_interrupt = std::stop_source();
}

bool BaseJob::pauseJob() {
    const std::scoped_lock lock(m_mutex);
    if (isEnding()) {
        getEngineLogger().info("BaseJob::pauseJob: job is either stopped or getting stopped");
        return false;
    }
    m_state = m_state == RUNNING_STATE ? PAUSING_STATE : IDLE_STATE;
    m_interrupt.request_stop();
    return true;
}

bool BaseJob::resumeJob() {
    const std::scoped_lock lock(m_mutex);
    if (isEnding()) {
        getEngineLogger().info("BaseJob::resumeJob : job is either stopped or getting stopped");
        return false;
    }
    m_state = RUNNING_STATE;
    return true;
}

bool BaseJob::stopJob() {
    const std::scoped_lock lock(m_mutex);
    m_state = m_state == STOPPED_STATE || m_state == COMPLETED_STATE ? STOPPED_STATE : STOPPING_STATE;
    m_interrupt.request_stop();
    return true;
}

JobState BaseJob::state() const {
    const std::scoped_lock lock(m_mutex);
    return m_state;
}

void BaseJob::setState(JobState state) {
    const std::scoped_lock lock(m_mutex);
    m_state = state;
}

std::stop_token BaseJob::interruption() const {
    const std::scoped_lock lock(m_mutex);
    return m_interrupt.get_token();
}

bool BaseJob::isEnding() const {
    return m_state == STOPPING_STATE || m_state == STOPPED_STATE || m_state == COMPLETED_STATE;
}

}  // namespace brakk
