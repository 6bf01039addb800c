// A lock between threads and processes, named by a file. It is not recursive.
//
// It is a System V set of two semaphores, open to every user: a count of the objects that use the set, and the lock.
// The kernel frees the lock of a process that dies, but that process's count stays, and so the set does.
// Any thread may wait, signal and release; create and finalize are for the owner alone.
#pragma once

#include <string>

namespace tavik {

class BinaryLock {
public:
    BinaryLock() = default;
    ~BinaryLock() { finalize(); }
    BinaryLock(const BinaryLock&) = delete;
    BinaryLock& operator=(const BinaryLock&) = delete;

    // Joins the set of an existing file, making it if need be. Never blocks. True at once if it has joined one already.
    bool create(const std::string& path, int projectId);
    // Leaves the set, whatever the result. The last user removes it.
    bool finalize();

    // These fail without a set.
    bool wait() const;
    bool release() const;
    // Takes the lock only if that needs no waiting.
    bool signal() const;
    // The number of users; -1 without a set.
    int getReferenceCount() const;

private:
    static constexpr int kNoSet = -1;

    int m_semId = kNoSet;
};

}  // namespace tavik
