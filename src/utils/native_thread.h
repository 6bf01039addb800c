#pragma once

#include <pthread.h>

namespace TavikUtils {

// A joinable POSIX thread that runs a plain function. One thread at a time may use the object.
//
// Destroying the object neither joins nor detaches the thread, so the owner calls waitForFinish first, or joins the
// handle it was given.
class NativeThread {
public:
    using Function = void (*)(void*);

    NativeThread() = default;
    NativeThread(const NativeThread&) = delete;
    NativeThread& operator=(const NativeThread&) = delete;

    // False, with nothing changed, for a null function or when the system refuses.
    bool createNativeThread(Function function, void* argument, pthread_t* outHandle = nullptr);
    // Joins the thread and stores the join's error number in `result`. With `cancel`, a thread that accepts the
    // request is forgotten instead, without waiting. False when there is no thread.
    bool waitForFinish(int* result = nullptr, bool cancel = false);
    // POSIX threads cannot be suspended: always false.
    bool suspendNativeThread(int* result);
    // 0 when there is no thread.
    pthread_t getHandle() const { return m_handle; }

private:
    pthread_t m_handle = 0;
};

}  // namespace TavikUtils
