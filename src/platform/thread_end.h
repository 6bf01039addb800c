#pragma once

namespace platform::thread_end {

// A thread may be ended inside any call to the host: pthread_exit, cancellation, an interpreter that ends each thread
// that calls into it once it is exiting. The C library then unwinds the thread's stack by force, with an exception of
// its own that whoever catches it must throw on; if it is swallowed, or meets a noexcept frame, the process aborts.
// So nothing on the road of a call to the host is noexcept, every catch-all begins with `rethrowIfEnding`, and what
// the thread holds is given back by the destructors that the unwinding runs. None of them calls the host meanwhile.

// Call first thing inside every `catch (...)`: throws on an unwinding that ends the thread, and notes that this thread
// is ending; returns for any other exception. Only inside a handler.
void rethrowIfEnding();

// Whether this thread's stack is being unwound by force, as far as the module has seen it go by. The module does not
// call the host from a thread that is ending.
bool isUnderway() noexcept;

}  // namespace platform::thread_end
