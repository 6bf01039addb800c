#pragma once

#include <memory>

namespace platform {

template <auto release>
struct Releaser {
    void operator()(auto* handle) const { release(handle); }
};

// Owns an object of a C library, which it gives back through that library's function: CHandle<xmlDoc, xmlFreeDoc>.
template <typename Object, auto release>
using CHandle = std::unique_ptr<Object, Releaser<release>>;

}  // namespace platform
