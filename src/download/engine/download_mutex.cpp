#include "download/engine/download_mutex.h"

#include <cstdlib>

#include "download/engine/engine_log.h"

namespace brakk {
namespace {

constexpr int kExitInit = -21;
constexpr int kExitLock = -22;
constexpr int kExitUnlock = -23;
constexpr int kExitDestroy = -24;

void exitOnFailure(int result, const char* message, int exitCode) {
    if (result != 0) {
        getEngineLogger().error("", "%s", message);
        std::_Exit(exitCode);
    }
}

}  // namespace

void DownloadMutex::init() {
    exitOnFailure(pthread_mutex_init(&m_mutex, nullptr), "Error initializing mutex", kExitInit);
}

void DownloadMutex::lock() {
    exitOnFailure(pthread_mutex_lock(&m_mutex), "Error acquiring mutex", kExitLock);
}

void DownloadMutex::unlock() {
    exitOnFailure(pthread_mutex_unlock(&m_mutex), "Error releasing mutex", kExitUnlock);
}

void DownloadMutex::destroy() {
    exitOnFailure(pthread_mutex_destroy(&m_mutex), "Error deleting mutex", kExitDestroy);
}

}  // namespace brakk
