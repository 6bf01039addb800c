#include "platform/thread_end.h"

#include <cxxabi.h>

namespace platform::thread_end {
namespace {

thread_local bool t_ending = false;

}  // namespace

// The unwinding has no object of its own, so the handler's reference is bound to nothing; the sanitizer's check for
// that is off here, the one place where the module names it.
__attribute__((no_sanitize("null"))) void rethrowIfEnding() {
    try {
        throw;
    } catch (const abi::__forced_unwind&) {
        t_ending = true;
        throw;
    } catch (...) {  // NOLINT(bugprone-empty-catch): any other exception is the caller's to handle
    }
}

bool isUnderway() noexcept {
    return t_ending;
}

}  // namespace platform::thread_end
