#pragma once

#include <mutex>
#include <string>
#include <variant>

namespace TavikUtils {

// A lock: recursive when it has a name, a plain mutex otherwise. The name is only a label; two objects of one name
// are two locks. Take it with TavikUtils::Hold. It counts among the locks that the thread holds (held_locks.h).
class NativeCriticalSection {
public:
    explicit NativeCriticalSection(std::string name);

    void enter();
    void leave();

    void lock() { enter(); }
    void unlock() { leave(); }

    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    std::variant<std::mutex, std::recursive_mutex> m_mutex;
};

}  // namespace TavikUtils
