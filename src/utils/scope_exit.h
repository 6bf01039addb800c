#pragma once

#include <utility>

namespace TavikUtils {

// Runs `action` when the scope is left, however it is left: by a return, an exception, or the unwinding of a thread
// that the host ends (platform/thread_end.h), unless `dismiss` was called first. For what a thread holds that is not a
// lock. The destructor may throw what `action` throws; an action that runs while the thread ends must not call the
// host.
template <typename Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) : m_action(std::move(action)) {}
    ~ScopeExit() noexcept(false) {
        if (!m_bDismissed) {
            m_action();
        }
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    void dismiss() noexcept { m_bDismissed = true; }

private:
    Action m_action;
    bool m_bDismissed = false;
};

}  // namespace TavikUtils
