#include "context/retired_threads.h"

#include <system_error>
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
        if (m_reaper.joinable()) {
            m_reaper.detach();
        }
    }
}

void RetiredThreads::add(std::thread thread) {
    if (thread.joinable()) {
        const std::scoped_lock lock(m_lock);
        m_threads.push_back(std::move(thread));
        startReaperIfIdle();
    }
}

void RetiredThreads::add(std::unique_ptr<JobManager> pool) {
    if (pool) {
        const std::scoped_lock lock(m_lock);
        m_pools.push_back(std::move(pool));
        startReaperIfIdle();
    }
}

void RetiredThreads::addAfterJoins(std::function<void()> release) {
    const std::scoped_lock lock(m_lock);
    m_releases.push_back(std::move(release));
    startReaperIfIdle();
}

RetiredThreads::Handed RetiredThreads::takeHanded() {
    return {std::exchange(m_threads, {}), std::exchange(m_pools, {}), std::exchange(m_releases, {})};
}

// A reaper that cannot be started leaves what was handed over to the next one, or to `joinAll`.
void RetiredThreads::startReaperIfIdle() {
    if (m_bReaping) {
        return;
    }
    try {
        std::thread previous = std::move(m_reaper);
        m_reaper = std::thread(&RetiredThreads::reap, this, std::move(previous));
        m_bReaping = true;
    } catch (const std::system_error&) {  // NOLINT(bugprone-empty-catch): see above
    }
}

void RetiredThreads::finish(Handed handed) {
    for (std::thread& thread : handed.threads) {
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();  // the process is ending on a thread of the module
        } else {
            thread.join();
        }
    }
    handed.pools.clear();  // a pool joins its workers as it goes
    for (const std::function<void()>& release : handed.releases) {
        release();
    }
}

void RetiredThreads::reap(std::thread previous) {
    if (previous.joinable()) {
        previous.join();
    }
    for (;;) {
        Handed handed;
        {
            const std::scoped_lock lock(m_lock);
            handed = takeHanded();
            if (handed.empty()) {
                m_bReaping = false;
                return;
            }
        }
        finish(std::move(handed));
    }
}

bool RetiredThreads::joinAll() {
    if (ExternalGatewayBase::isInsideHostCall()) {
        return false;
    }
    for (;;) {
        std::unique_lock lock(m_lock);
        std::thread reaper = std::move(m_reaper);
        if (reaper.joinable()) {
            lock.unlock();
            if (reaper.get_id() == std::this_thread::get_id()) {
                reaper.detach();  // the process is ending on the reaper
            } else {
                reaper.join();
            }
            continue;
        }
        Handed handed = takeHanded();
        lock.unlock();
        if (handed.empty()) {
            return true;
        }
        finish(std::move(handed));
    }
}

bool RetiredThreads::hasPools() const {
    const std::scoped_lock lock(m_lock);
    return !m_pools.empty();
}

}  // namespace RoriZazurOZ
