#include "utils/logging/binary_lock.h"

#include <sys/sem.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace tavik {
namespace {

enum Semaphore : unsigned short { kUsers, kLock, kSemaphoreCount };

constexpr int kSharedMode = 0666;
constexpr int kJoinAttempts = 3;

constexpr sembuf kJoin{kUsers, +1, IPC_NOWAIT};
constexpr sembuf kLeave{kUsers, -1, IPC_NOWAIT};
constexpr sembuf kTake{kLock, -1, SEM_UNDO};
constexpr sembuf kTakeIfFree{kLock, -1, SEM_UNDO | IPC_NOWAIT};
constexpr sembuf kGiveBack{kLock, +1, SEM_UNDO};
constexpr sembuf kIfNoUsers{kUsers, 0, IPC_NOWAIT};
constexpr sembuf kIfNotFree{kLock, 0, IPC_NOWAIT};
constexpr sembuf kMakeFree{kLock, +1, IPC_NOWAIT};

// The kernel applies all the steps at once or none.
bool perform(int semId, auto... steps) {
    std::array operations{steps...};
    return TEMP_FAILURE_RETRY(semop(semId, operations.data(), operations.size())) == 0;
}

}  // namespace

bool BinaryLock::create(const std::string& path, int projectId) {
    if (m_semId != kNoSet) {
        return true;
    }
    const key_t key = ftok(path.c_str(), projectId);
    // A further attempt serves when the last user removes the set just as we find it.
    for (int attempt = 0; key != -1 && attempt < kJoinAttempts; ++attempt) {
        const int semId = semget(key, kSemaphoreCount, IPC_CREAT | kSharedMode);
        // A new set is all zeros. Whoever joins first frees the lock, so nobody depends on the set's maker surviving.
        if (perform(semId, kIfNoUsers, kIfNotFree, kMakeFree, kJoin) || perform(semId, kJoin)) {
            m_semId = semId;
            return true;
        }
    }
    return false;
}

bool BinaryLock::finalize() {
    const int semId = std::exchange(m_semId, kNoSet);
    if (semId == kNoSet) {
        return true;
    }
    return perform(semId, kLeave) && (semctl(semId, kUsers, GETVAL) != 0 || semctl(semId, 0, IPC_RMID) == 0);
}

bool BinaryLock::wait() const {
    return perform(m_semId, kTake);
}

bool BinaryLock::release() const {
    return perform(m_semId, kGiveBack);
}

bool BinaryLock::signal() const {
    return perform(m_semId, kTakeIfFree);
}

int BinaryLock::getReferenceCount() const {
    return semctl(m_semId, kUsers, GETVAL);
}

}  // namespace tavik
