#include "context/retired_threads.h"

#include <utility>

#include "applet/external_gateway.h"
#include "jobs/job_manager.h"

namespace RoriZazurOZ {

// Inside a call to the host the process ends without joining, and must not wait for the threads either.
RetiredThreads::~RetiredThreads() {
    if (!joinAll()) {
        for (std::thread& thread : m_threads) {
            thread.detach();
        }
        for (std::unique_ptr<JobManager>& pool : m_pools) {
            static_cast<void>(pool.release());
        }
    }
}

void RetiredThreads::add(std::thread thread) {
    if (thread.joinable()) {
        const std::scoped_lock lock(m_lock);
        m_threads.push_back(std::move(thread));
    }
}

void RetiredThreads::add(std::unique_ptr<JobManager> pool) {
    if (pool) {
        const std::scoped_lock lock(m_lock);
        m_pools.push_back(std::move(pool));
    }
}

void RetiredThreads::addAfterJoins(std::function<void()> release) {
    const std::scoped_lock lock(m_lock);
    m_releases.push_back(std::move(release));
}

bool RetiredThreads::joinAll() {
    if (ExternalGatewayBase::isInsideHostCall()) {
        return false;
    }
    std::unique_lock lock(m_lock);
    std::vector<std::thread> threads = std::exchange(m_threads, {});
    std::vector<std::unique_ptr<JobManager>> pools = std::exchange(m_pools, {});
    std::vector<std::function<void()>> releases = std::exchange(m_releases, {});
    lock.unlock();

    for (std::thread& thread : threads) {
        if (thread.get_id() == std::this_thread::get_id()) {
            add(std::move(thread));  // the process is ending on a thread of the module
        } else {
            thread.join();
        }
    }
    pools.clear();  // a pool joins its workers as it goes
    for (const std::function<void()>& release : releases) {
        release();
    }
    return true;
}

bool RetiredThreads::hasPools() const {
    const std::scoped_lock lock(m_lock);
    return !m_pools.empty();
}

}  // namespace RoriZazurOZ
