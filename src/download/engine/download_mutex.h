#pragma once

#include <pthread.h>

namespace brakk {

// A non-recursive mutex for std::scoped_lock and std::condition_variable_any. If the system refuses an operation on
// it, nothing that it guards can be trusted any more: the failure is logged and the process ends.
class DownloadMutex {
public:
    DownloadMutex() { init(); }
    ~DownloadMutex() { destroy(); }
    DownloadMutex(const DownloadMutex&) = delete;
    DownloadMutex& operator=(const DownloadMutex&) = delete;

    void lock();
    void unlock();

private:
    void init();
    void destroy();

    pthread_mutex_t m_mutex{};
};

}  // namespace brakk
