#include "context/retired_threads.h"

#include <system_error>
#include <utility>

#include "applet/external_gateway.h"
#include "jobs/job_manager.h"
#include "utils/held_locks.h"
#include "utils/process_end.h"
#include "utils/scope_exit.h"

namespace RoriZazurOZ {
namespace {

// Set while this thread finishes what was handed over, so that a process that ends on it does not wait for itself.
thread_local bool t_finishing = false;

}  // namespace

// What other threads hand over meanwhile is not waited for.
RetiredThreads::~RetiredThreads() {
    joinAll(false);
    const TavikUtils::Hold lock(m_lock);
    for (std::thread& thread : m_threads) {
        thread.detach();
    }
    for (std::unique_ptr<JobManager>& pool : m_pools) {
        TavikUtils::process_end::keepForGood(std::move(pool));
    }
    for (std::thread* reaper : {&m_previousReaper, &m_reaper}) {
        if (reaper->joinable()) {
            reaper->detach();
        }
    }
}

void RetiredThreads::add(std::thread thread) {
    if (thread.joinable()) {
        const TavikUtils::Hold lock(m_lock);
        m_threads.push_back(std::move(thread));
        ++m_handedCount;
        startReaperIfIdle();
    }
}

void RetiredThreads::add(std::unique_ptr<JobManager> pool) {
    if (pool) {
        const TavikUtils::Hold lock(m_lock);
        m_pools.push_back(std::move(pool));
        ++m_handedCount;
        startReaperIfIdle();
    }
}

void RetiredThreads::addAfterJoins(std::function<void()> release) {
    const TavikUtils::Hold lock(m_lock);
    m_releases.push_back(std::move(release));
    ++m_handedCount;
    startReaperIfIdle();
}

RetiredThreads::Handed RetiredThreads::takeHanded() {
    return {std::exchange(m_threads, {}), std::exchange(m_pools, {}), std::exchange(m_releases, {})};
}

// A reaper that cannot be started, as at the end of the process, leaves what was handed over to the next one, or to
// `joinAll`, and the one before it where it was. The new one takes the one before it as it starts, before it can end.
void RetiredThreads::startReaperIfIdle() {
    if (m_bReaping) {
        return;
    }
    try {
        std::thread started = TavikUtils::process_end::spawn(&RetiredThreads::reap, this);
        m_previousReaper = std::exchange(m_reaper, std::move(started));
        m_bReaping = true;
    } catch (const std::system_error&) {  // NOLINT(bugprone-empty-catch): see above
    }
}

// A thread is left running only at the end of the process: when the process ends on it, or when it is inside a call to
// the host. The releases then do not run, and nothing that such a thread may use is destroyed.
void RetiredThreads::finish(Handed handed) {
    const std::size_t count = handed.size();
    t_finishing = true;
    const TavikUtils::ScopeExit finished([] { t_finishing = false; });
    bool bLeftOne = false;
    for (std::thread& thread : handed.threads) {
        bLeftOne = !TavikUtils::process_end::join(thread) || bLeftOne;
    }
    for (std::unique_ptr<JobManager>& pool : handed.pools) {
        if (!pool->stopJobManager()) {
            bLeftOne = true;
            TavikUtils::process_end::keepForGood(std::move(pool));
        }
    }
    handed.pools.clear();  // a pool joins its workers as it goes
    if (bLeftOne) {
        TavikUtils::process_end::keepForGood(std::move(handed.releases));
    } else {
        for (const std::function<void()>& release : handed.releases) {
            release();
        }
    }
    m_doneCount += count;
}

void RetiredThreads::reap() {
    std::thread previous;
    {
        const TavikUtils::HeldLocks::Quiet quiet;  // joinable threads are about: see takeHanded
        const TavikUtils::Hold lock(m_lock);
        previous = std::move(m_previousReaper);
    }
    TavikUtils::process_end::join(previous);
    for (;;) {
        const std::scoped_lock finishing(m_finishLock);
        Handed handed;
        {
            const TavikUtils::HeldLocks::Quiet quiet;
            const TavikUtils::Hold lock(m_lock);
            if (m_joins > 0) {
                m_bReaping = false;  // a join waits for it; the rest is for the next reaper
                return;
            }
            handed = takeHanded();
            if (handed.empty()) {
                m_bReaping = false;
                return;
            }
        }
        finish(std::move(handed));
    }
}

// Whoever finishes holds m_finishLock and takes what was handed over in the order in which it came, so once the count
// of what is done reaches the count handed over before the call, all of that is done. Then the reaper is asked to end
// after the batch under way, so that what other threads go on handing over cannot keep the call, and a new one takes
// up the rest.
// At the end of the process, a thread inside a call to the host may join too, and a finisher that the end leaves inside
// a call to the host is not waited for: what it took is left with it.
bool RetiredThreads::joinAll(bool bRestart) {
    if ((ExternalGatewayBase::isInsideHostCall() && !TavikUtils::process_end::hasBegun()) || t_finishing) {
        return false;
    }
    std::uint64_t target = 0;
    {
        const TavikUtils::Hold lock(m_lock);
        target = m_handedCount;
    }
    if (m_finishLock.lockUnlessHeld()) {
        const std::scoped_lock finishing(std::adopt_lock, m_finishLock);
        while (m_doneCount < target) {
            Handed handed;
            {
                const TavikUtils::HeldLocks::Quiet quiet;
                const TavikUtils::Hold lock(m_lock);
                handed = takeHanded();
            }
            if (handed.empty()) {
                break;
            }
            finish(std::move(handed));
        }
    }
    std::thread reaper;
    {
        const TavikUtils::HeldLocks::Quiet quiet;
        const TavikUtils::Hold lock(m_lock);
        ++m_joins;
        reaper = std::move(m_reaper);
    }
    TavikUtils::process_end::join(reaper);  // detached if the process is ending on it
    const TavikUtils::Hold lock(m_lock);
    if (--m_joins == 0 && bRestart && !(m_threads.empty() && m_pools.empty() && m_releases.empty())) {
        startReaperIfIdle();
    }
    return true;
}

bool RetiredThreads::isIdle() const {
    const TavikUtils::Hold lock(m_lock);
    return !m_bReaping && m_threads.empty() && m_pools.empty() && m_releases.empty();
}

bool RetiredThreads::hasPools() const {
    const TavikUtils::Hold lock(m_lock);
    return !m_pools.empty();
}

}  // namespace RoriZazurOZ
