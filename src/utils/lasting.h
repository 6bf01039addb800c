// An object of static storage that is never destroyed: threads that the end of the process leaves running, and the
// thread that ends it, may still use it while the exit handlers run (utils/process_end.h). Below it, the same for a
// thread's own value.
//
//     Lasting<ThumbnailMap> thumbnails;
//     thumbnails->forget(id);
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace TavikUtils {

template <typename Value>
class Lasting {
public:
    template <typename... Arguments>
    explicit Lasting(Arguments&&... arguments) {
        ::new (static_cast<void*>(m_storage)) Value(std::forward<Arguments>(arguments)...);
    }
    Lasting(const Lasting&) = delete;
    Lasting& operator=(const Lasting&) = delete;

    Value& operator*() { return *std::launder(reinterpret_cast<Value*>(m_storage)); }
    const Value& operator*() const { return *std::launder(reinterpret_cast<const Value*>(m_storage)); }
    Value* operator->() { return &**this; }
    const Value* operator->() const { return &**this; }

private:
    alignas(Value) std::byte m_storage[sizeof(Value)];
};

// The calling thread's own `Value`, as a thread_local one would be, but still there while the thread runs the exit
// handlers: exit() destroys the calling thread's thread_local objects before it runs them, and the module's exit
// handler may run on any thread, with the module's frames below it. `Tag` tells two values of one type apart. The value
// goes as its thread ends; on the thread that ends the process, one that is used once its thread_local objects have
// gone is made anew and kept.
template <typename Value, typename Tag = Value>
Value& threadLasting() {
    static thread_local Value* t_value = nullptr;  // trivially destroyed, so it stands while the process ends
    struct Owner {
        Owner() = default;
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;
        ~Owner() { delete std::exchange(t_value, nullptr); }
    };
    static thread_local const Owner t_owner;
    if (t_value == nullptr) {
        t_value = new Value();
    }
    return *t_value;
}

}  // namespace TavikUtils
