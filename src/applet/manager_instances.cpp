// ProcessMessageManager's registry of instances. It is a file of its own because it alone needs GetMessageManager: a
// program that uses no instances links without one.
#include <utility>

#include "applet/process_message_manager.h"
#include "utils/string_encodings.h"

namespace RoriZazurOZ {

ProcessMessageManager* ProcessMessageManager::getInstance(const std::string& id, bool create) {
    if (const auto entry = mInstances->find(id); entry != mInstances->end()) {
        return entry->second.get();
    }
    std::unique_ptr<ProcessMessageManager> manager = create ? GetMessageManager().createNewInstance() : nullptr;
    if (manager == nullptr) {
        return nullptr;
    }
    std::string key = id.empty() ? StringUtils::GUIDString() : id;
    if (key.empty()) {
        key = std::to_string(mInstances->size());
    }
    manager->m_appletInstanceID = key;
    return ((*mInstances)[key] = std::move(manager)).get();
}

bool ProcessMessageManager::removeInstance(const std::string& id) {
    // `id` may belong to the manager, which therefore dies only once it is out of the map.
    return !mInstances->extract(id).empty();
}

bool ProcessMessageManager::removeInstance(ProcessMessageManager* manager) {
    return manager != nullptr && removeInstance(manager->m_appletInstanceID);
}

}  // namespace RoriZazurOZ
