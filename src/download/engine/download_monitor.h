#pragma once

#include <cstdint>
#include <stop_token>

#include "download/engine/download_global_data.h"
#include "download/engine/download_workers.h"
#include "download/engine/thread_count_controller.h"

namespace brakk {

// Sees one run of a download through, on a thread of its own: it acts on errors, cancels hung connections, adapts the
// thread count, and publishes how the run ended, always after the error that explains it.
//
// On a stop it just returns and leaves the tearing down to whoever joins it. It takes no lock of the manager's.
class DownloadMonitor {
public:
    DownloadMonitor(DownloadGlobalData& data, DownloadWorkers& workers, std::stop_token stop);

    void run();

private:
    void activateThreads();
    void onTick(std::uint32_t tick);

    void handleErrors();
    void pause(const ErrorLists::Verdict& verdict);
    void handleFatalError(ErrorStruct error);
    // Only proof counts: a successful answer that names another version of the file, or gives it another size. Without
    // one, the bytes on disk stay for a later run.
    bool hasFileChanged();
    void checkHungConnections();
    void adjustThreadCount();
    void complete();

    // Once the workers are gone. A FAILED run first removes the partial files that no later start can resume from.
    void publishFailure(DownloadState state, const ErrorStruct& error);
    void notifyProgress();
    void notifyStatistics();
    Clock::duration second() const;

    DownloadGlobalData& m_data;
    DownloadWorkers& m_workers;
    const std::stop_token m_stop;
    const Clock::time_point m_startTime = Clock::now();
    ThreadCountController m_controller;
    std::uint32_t m_secondsSinceDecision = 0;
    std::uint32_t m_deadConnections = 0;
    bool m_bFinished = false;
};

}  // namespace brakk
