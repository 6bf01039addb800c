#pragma once

#include <mutex>
#include <utility>

namespace host {

// A value that can only be reached under its own lock.
template <typename T>
class Guarded {
public:
    Guarded() = default;
    explicit Guarded(T value) : m_value(std::move(value)) {}
    // Under the lock, so that the last use comes before the value goes for a destroyer that learnt by other means,
    // such as the threads that the system lists, that every user has ended.
    ~Guarded() {
        const std::scoped_lock lock(m_mutex);
        m_value = T{};
    }
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    // Calls `use(value)` under the lock and returns a copy of its result.
    template <typename Use>
    auto with(Use use) const {
        const std::scoped_lock lock(m_mutex);
        return use(m_value);
    }
    template <typename Use>
    auto with(Use use) {
        const std::scoped_lock lock(m_mutex);
        return use(m_value);
    }

    T get() const {
        return with([](const T& value) { return value; });
    }
    void set(T replacement) {
        with([&](T& value) { value = std::move(replacement); });
    }

private:
    mutable std::mutex m_mutex;
    T m_value{};  // guarded by m_mutex
};

}  // namespace host
