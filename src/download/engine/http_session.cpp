#include "download/engine/http_session.h"

#include <mutex>
#include <new>

namespace brakk {

std::unique_ptr<platform::CurlTransfer> HttpSession::borrowTransfer() {
    const std::scoped_lock lock(m_mutex);
    if (m_idle.empty()) {
        return platform::initCurl() ? std::make_unique<platform::CurlTransfer>() : nullptr;
    }
    auto transfer = std::move(m_idle.back());
    m_idle.pop_back();
    return transfer;
}

void HttpSession::returnTransfer(std::unique_ptr<platform::CurlTransfer> transfer) noexcept try {
    transfer->close();
    const std::scoped_lock lock(m_mutex);
    m_idle.push_back(std::move(transfer));
} catch (const std::bad_alloc&) {
    // Only the chance to reuse a connection is lost.
}

void HttpSession::close() {
    const std::scoped_lock lock(m_mutex);
    m_idle.clear();
}

}  // namespace brakk
