#pragma once

#include <map>
#include <vector>

#include "download/engine/download_error.h"
#include "download/engine/download_mutex.h"
#include "download/engine/error_manager.h"

namespace brakk {

// Carries failures from the jobs to the monitor, and holds the policy that judges them. Thread-safe.
class ErrorLists {
public:
    struct Verdict {
        ErrorStruct error{.action = ErrorAction::ACTION_NONE};
        DownloadErrorType type = DownloadErrorType::ERROR_NONE;
    };

    void addError(const DownloadErrorRecord& record);
    // Judges and removes the failures of the lowest type, up to the first that ends the download.
    Verdict processNextError();
    void clearErrorList(DownloadErrorType type);

    // For a failure outside the jobs, which need not wait for the monitor.
    ErrorStruct judge(const DownloadErrorRecord& record);
    // Data has arrived: the intermittent failures before it count for nothing, those still waiting to be judged too.
    void resetIntermittentErrors();
    // Forgets the failures of an earlier run and their counts.
    void reset();

private:
    DownloadMutex m_mutex;
    ErrorManager m_policy;                                                  // guarded by m_mutex
    std::map<DownloadErrorType, std::vector<DownloadErrorRecord>> m_lists;  // guarded by m_mutex
};

}  // namespace brakk
