#pragma once

#include <optional>
#include <string>

namespace platform {

struct Kernel {
    std::string name;     // the system's own name for itself, such as "Linux"
    std::string release;  // such as "6.1.0-18-amd64"
    std::string machine;  // such as "x86_64"

    bool is32Bit() const;
};

std::optional<Kernel> runningKernel();

}  // namespace platform
