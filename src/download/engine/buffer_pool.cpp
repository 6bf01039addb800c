#include "download/engine/buffer_pool.h"

#include <sys/mman.h>

#include <chrono>
#include <mutex>

#include "download/engine/engine_log.h"

namespace brakk {
namespace {

// Past this much, a reader first gives the writer a moment to free a buffer. A disk that nearly keeps up is then
// served from warm memory, and only a really slow one makes the pool grow to its limit.
constexpr std::size_t kGrowFreelyUpTo = std::size_t{24} << 20;
constexpr std::chrono::milliseconds kWaitBeforeGrowing{50};

// Mapped, so that the memory really leaves the host's process afterwards, and in huge pages where the system offers
// them: on a fast link, faulting small pages in takes longer than the transfer.
char* mapMemory(std::size_t size) {
    void* const memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return nullptr;
    }
    madvise(memory, size, MADV_HUGEPAGE);
    return static_cast<char*>(memory);
}

}  // namespace

void BufferPool::configure(std::size_t bufferSize, std::size_t limitInBytes) {
    trim();
    const std::scoped_lock lock(m_mutex);
    m_bufferSize = bufferSize;
    m_limit = limitInBytes;
    m_free.reserve(limitInBytes / bufferSize + 1);  // so that giving back never allocates
}

void BufferPool::trim() {
    const std::scoped_lock lock(m_mutex);
    for (char* memory : m_free) {
        munmap(memory, m_bufferSize);
    }
    m_free.clear();
}

Buffer BufferPool::acquire(const std::stop_token& stop) {
    std::unique_lock lock(m_mutex);
    m_released.wait_for(lock, stop, kWaitBeforeGrowing, [this] { return !m_free.empty() || m_held < kGrowFreelyUpTo; });
    return m_released.wait(lock, stop, [this] { return m_held < m_limit; }) ? take(lock) : nullptr;
}

std::size_t BufferPool::bytesHeld() const {
    const std::scoped_lock lock(m_mutex);
    return m_held;
}

Buffer BufferPool::take(std::unique_lock<DownloadMutex>& lock) {
    char* memory = nullptr;
    if (m_free.empty()) {
        memory = mapMemory(m_bufferSize);
    } else {
        memory = m_free.back();
        m_free.pop_back();
    }
    if (memory == nullptr) {
        getEngineLogger().error("", "failed to allocate memory for segment buffer of size - %zu", m_bufferSize);
        return nullptr;
    }
    m_held += m_bufferSize;
    lock.unlock();  // a shared_ptr that cannot be made runs its deleter
    return {memory, [this](char* released) { giveBack(released); }};
}

void BufferPool::giveBack(char* memory) {
    const std::scoped_lock lock(m_mutex);
    m_free.push_back(memory);
    m_held -= m_bufferSize;
    m_released.notify_all();
}

}  // namespace brakk
