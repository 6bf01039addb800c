#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "utils/held_locks.h"

namespace RoriZazurOZ {

// The temporary folder for a session's thumbnails. Thread-safe.
class DownloadFolder {
public:
    // Makes a folder with a fresh name unless there is one. After a failure there is none.
    void create();
    // Forgets the folder, so that the next `create` makes another, and returns a task that deletes it with all that is
    // in it, for now and again once the threads that may still write there have ended.
    std::function<void()> release();
    // Empty while there is none.
    std::string path() const;

private:
    mutable TavikUtils::Mutex m_lock;  // a leaf
    std::string m_downloadFolderPath;  // guarded by m_lock
};

}  // namespace RoriZazurOZ
