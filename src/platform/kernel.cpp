#include "platform/kernel.h"

#include <sys/utsname.h>

namespace platform {

bool Kernel::is32Bit() const {
    const bool intel = machine.starts_with('i') && machine.ends_with("86");
    return intel || machine.starts_with("armv");
}

std::optional<Kernel> runningKernel() {
    utsname names{};
    if (uname(&names) != 0) {
        return std::nullopt;
    }
    return Kernel{names.sysname, names.release, names.machine};
}

}  // namespace platform
