// An object of static storage that is never destroyed: threads that the end of the process leaves running, and the
// thread that ends it, may still use it while the exit handlers run (utils/process_end.h).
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

}  // namespace TavikUtils
