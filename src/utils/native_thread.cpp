/*
 * Runs a plain function on a new POSIX thread. The function and its argument travel in a heap
 * record, which ThreadMain takes over and frees after the function returns. waitForFinish joins
 * through the stored handle, where zero stands for no thread.
 */
#include "utils/native_thread.h"

#include <memory>
#include <tuple>

namespace TavikUtils {
namespace {

struct NativeThreadData {
    NativeThread::Function function;
    void* argument;
};

void* ThreadMain(void* data) {
    const std::unique_ptr<NativeThreadData> call(static_cast<NativeThreadData*>(data));
    call->function(call->argument);
    return nullptr;
}

}  // namespace

bool NativeThread::createNativeThread(Function function, void* argument, pthread_t* outHandle) {
    if (function == nullptr) {
        return false;
    }
    auto call = std::make_unique<NativeThreadData>(NativeThreadData{function, argument});
    pthread_t handle = 0;
    // The record stays ours until the thread exists, so a refusal frees it and leaves m_handle
    // alone.
    if (pthread_create(&handle, nullptr, &ThreadMain, call.get()) != 0) {
        return false;
    }
    std::ignore = call.release();  // the thread owns it now
    m_handle = handle;
    if (outHandle != nullptr) {
        *outHandle = handle;
    }
    return true;
}

bool NativeThread::waitForFinish(int* result, bool cancel) {
    if (m_handle == 0) {
        return false;
    }
    if (cancel && pthread_cancel(m_handle) == 0) {
        m_handle = 0;
        return true;
    }
    const int error = pthread_join(m_handle, nullptr);
    // A failed join keeps the handle, so the wait can be repeated.
    if (error == 0) {
        m_handle = 0;
    }
    if (result != nullptr) {
        *result = error;
    }
    return error == 0;
}

bool NativeThread::suspendNativeThread(int* /*result*/) {
    return false;
}

}  // namespace TavikUtils
