#include "download/engine/download_events.h"

#include <mutex>

namespace brakk {

std::int32_t ObserverList::notifyObservers(DownloadEvent event, const void* data, std::uint32_t size) {
    const auto observers = m_observers.find(event);
    if (observers == m_observers.end()) {
        return 0;
    }
    const std::scoped_lock lock(m_deliveryMutex);
    std::int32_t answer = 0;
    for (DownloadObserver* observer : observers->second) {
        answer = observer->notify(event, data, size);
        if (answer == DownloadObserver::kStopDelivery) {
            break;
        }
    }
    return answer;
}

}  // namespace brakk
