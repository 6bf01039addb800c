#include "utils/critical_section.h"

#include <utility>

#include "utils/held_locks.h"

namespace TavikUtils {

NativeCriticalSection::NativeCriticalSection(std::string name) : m_name(std::move(name)) {
    if (!m_name.empty()) {
        m_mutex.emplace<std::recursive_mutex>();
    }
}

void NativeCriticalSection::enter() {
    std::visit([](auto& mutex) { mutex.lock(); }, m_mutex);
    HeldLocks::entered();
}

void NativeCriticalSection::leave() {
    std::visit([](auto& mutex) { mutex.unlock(); }, m_mutex);
    HeldLocks::left();
}

}  // namespace TavikUtils
